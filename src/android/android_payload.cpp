#include "android/android_payload.h"

#include <array>

#include "android/native_sdk_contract.h"
#include "platform/engine/log.h"
#include "platform/json/payload_reader.h"

namespace AndroidSdk::detail {
namespace {

namespace contract = AndroidSdk::Contract;
constexpr std::array<std::string_view, 4> kKeys = {contract::kKeyFunctionName, contract::kKeySlotId,
                                                   contract::kKeyError, contract::kKeyIsReward};

// Payloads arrive on the main thread; one reader there reuses its buffers.
plexa::json::PayloadReader& Reader() {
  thread_local plexa::json::PayloadReader reader;
  return reader;
}

}  // namespace

void ParseAndDispatch(const std::string& data, SummaryLine summary,
                      std::span<const ParseRow> rows) {
  thread_local std::array<std::string, 4> slots;
  if (!Reader().ReadKeys(data, kKeys, slots)) {
    plexa::Log::Warning("callback data ignored: ", plexa::json::Describe(Reader().error()));
    return;
  }
  PayloadTexts texts{std::move(slots[0]), std::move(slots[1]), std::move(slots[2]),
                     std::move(slots[3])};
  if (summary == SummaryLine::WithReward) {
    plexa::Log::Info("slotId: ", texts.slotId, " ,funcName: ", texts.functionName,
                     " ,errMsg: ", texts.error, " , isReward:", texts.isReward);
  } else {
    plexa::Log::Info("slotId: ", texts.slotId, " ,funcName: ", texts.functionName,
                     " ,errMsg: ", texts.error);
  }
  if (texts.functionName.empty() || texts.slotId.empty()) {
    plexa::Log::Info("callback data invalid");
  } else {
    bool matched = false;
    for (const ParseRow& row : rows) {
      if (row.functionName != texts.functionName) continue;
      matched = true;
      plexa::Log::Info(row.message);
      if (row.raise) row.raise(texts);
      break;
    }
    if (!matched) plexa::Log::Info("no callback type");
  }
  // Hand the buffers back for the next payload.
  slots = {std::move(texts.functionName), std::move(texts.slotId), std::move(texts.error),
           std::move(texts.isReward)};
}

}  // namespace AndroidSdk::detail
