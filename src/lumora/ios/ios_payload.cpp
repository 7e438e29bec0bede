#include <lumora/ios/ios_payload.h>
#include <lumora/ios/ios_sdk_contract.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/json/payload_reader.h>

namespace IOSSdk::detail {
namespace {

namespace contract = IOSSdk::Contract;

// Payloads arrive on the main thread; one reader there reuses its buffers.
plexa::json::PayloadReader& Reader() {
  thread_local plexa::json::PayloadReader reader;
  return reader;
}

}  // namespace

void LogCallbackEntry(const std::string& data) {
  plexa::Log::Info(kCallbackReceived);
  plexa::Log::Info(kCallbackData, data);
}

void ParseAndDispatch(const std::string& data, std::span<const ParseRow> rows) {
  plexa::Log::Info("进入了方法");
  plexa::Log::Info("传入的data为:", data);
  const plexa::json::PayloadMap* map = Reader().Parse(data);
  if (map == nullptr) {
    plexa::Log::Info("解析的dic为:");
    return;
  }
  // Copied out of the reader's map before anything is logged: a handler (of
  // the log too) that reads another payload replaces the map.
  const std::string dic = map->ToText();
  const std::string callbackFunc(map->Get(contract::kKeyCallbackFunc));
  const std::string unitId(map->Get(contract::kKeyUnitId));
  const std::string errorMsg(map->Get(contract::kKeyErrorMsg));
  const std::string shouldReward(map->Get(contract::kKeyShouldReward));
  plexa::Log::Info("解析的dic为:", dic);
  const PayloadTexts texts{callbackFunc, unitId, errorMsg, shouldReward};
  plexa::Log::Info("unitId:", unitId, ",funcName:", callbackFunc, ",errMsg:", errorMsg);
  if (callbackFunc.empty() || unitId.empty()) {
    plexa::Log::Info("回调参数不全");
    return;
  }
  for (const ParseRow& row : rows) {
    if (row.functionName != callbackFunc) continue;
    plexa::Log::Info(row.message);
    if (row.raise) row.raise(texts);
    return;
  }
  plexa::Log::Info("无此回调类型");
}

}  // namespace IOSSdk::detail
