#include <array>

#include <lumora/android/android_payload.h>
#include <lumora/android/native_sdk_contract.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/json/payload_reader.h>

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
  // The texts live in per-thread slots whose capacity is reused from payload
  // to payload. A handler that parses another payload while this one is being
  // raised gets slots of its own, so the texts raised here never change.
  using Slots = std::array<std::string, 4>;
  thread_local Slots reused;
  thread_local int depth = 0;
  Slots nested;
  Slots& slots = depth == 0 ? reused : nested;
  struct Depth {
    Depth() { ++depth; }
    ~Depth() { --depth; }
  } inParse;

  if (!Reader().ReadKeys(data, kKeys, slots)) {
    plexa::Log::Warning("callback data ignored: ", plexa::json::Describe(Reader().error()));
    return;
  }
  const PayloadTexts texts{slots[0], slots[1], slots[2], slots[3]};
  if (summary == SummaryLine::WithReward) {
    plexa::Log::Info("slotId: ", texts.slotId, " ,funcName: ", texts.functionName,
                     " ,errMsg: ", texts.error, " , isReward:", texts.isReward);
  } else {
    plexa::Log::Info("slotId: ", texts.slotId, " ,funcName: ", texts.functionName,
                     " ,errMsg: ", texts.error);
  }
  if (texts.functionName.empty() || texts.slotId.empty()) {
    plexa::Log::Info("callback data invalid");
    return;
  }
  for (const ParseRow& row : rows) {
    if (row.functionName != texts.functionName) continue;
    plexa::Log::Info(row.message);
    if (row.raise) row.raise(texts);
    return;
  }
  plexa::Log::Info("no callback type");
}

}  // namespace AndroidSdk::detail
