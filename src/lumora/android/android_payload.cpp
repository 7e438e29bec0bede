/*
 * Turns the text of one SDK callback into at most one raised handler list. The calling client
 * supplies its own table of rows and a summary style; the fields are copied out of the parsed map,
 * checked, and compared with the rows in table order. Only the reader outlives a call, and each
 * way out leaves a log line, so the log shows how far a payload came.
 */
#include <lumora/android/android_payload.h>
#include <lumora/android/native_sdk_contract.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/json/payload_reader.h>

namespace AndroidSdk::detail {
namespace {

namespace contract = AndroidSdk::Contract;

// Payloads arrive on the main thread; one reader there reuses its buffers.
plexa::json::PayloadReader& Reader() {
  // Each thread gets its own reader on first use, so maps of different threads never mix.
  thread_local plexa::json::PayloadReader reader;
  return reader;
}

}  // namespace

void ParseAndDispatch(const std::string& data, SummaryLine summary,
                      std::span<const ParseRow> rows) {
  const plexa::json::PayloadMap* map = Reader().Parse(data);
  if (map == nullptr) {
    plexa::Log::Warning("callback data ignored: ", plexa::json::Describe(Reader().error()));
    return;
  }
  // Copied out of the reader's map, which a handler that reads another
  // payload replaces.
  const std::string functionName(map->Get(contract::kKeyFunctionName));
  const std::string slotId(map->Get(contract::kKeySlotId));
  const std::string error(map->Get(contract::kKeyError));
  const std::string isReward(map->Get(contract::kKeyIsReward));
  // Holds references to the four locals above, so it is valid only until this function returns.
  const PayloadTexts texts{functionName, slotId, error, isReward};
  if (summary == SummaryLine::WithReward) {
    plexa::Log::Info("slotId: ", slotId, " ,funcName: ", functionName, " ,errMsg: ", error,
                     " , isReward:", isReward);
  } else {
    plexa::Log::Info("slotId: ", slotId, " ,funcName: ", functionName, " ,errMsg: ", error);
  }
  if (functionName.empty() || slotId.empty()) {
    plexa::Log::Info("callback data invalid");
    return;
  }
  for (const ParseRow& row : rows) {
    if (row.functionName != functionName) continue;
    plexa::Log::Info(row.message);
    // A null raise marks a row that only logs; the payload still counts as matched.
    if (row.raise) row.raise(texts);
    return;
  }
  plexa::Log::Info("no callback type");
}

void LogParseAndDispatch(const std::string& data, SummaryLine summary,
                         std::span<const ParseRow> rows) {
  plexa::Log::Info("get Android callback data: ", data);
  ParseAndDispatch(data, summary, rows);
}

}  // namespace AndroidSdk::detail
