#include <optional>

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

const std::string& TextOf(const plexa::json::PayloadMap& map, std::string_view key) {
  static const std::string empty;
  for (const auto& entry : map.entries()) {
    if (entry.key == key) return entry.text;
  }
  return empty;
}

}  // namespace

void LogCallbackEntry(const std::string& data) {
  plexa::Log::Info(kCallbackReceived);
  plexa::Log::Info(kCallbackData, data);
}

void ParseAndDispatch(const std::string& data, std::span<const ParseRow> rows) {
  plexa::Log::Info("进入了方法");
  plexa::Log::Info("传入的data为:", data);
  // The map is this call's own, so a handler that parses another payload
  // while this one is being raised never changes the texts raised here.
  const std::optional<plexa::json::PayloadMap> map = Reader().Parse(data);
  if (!map) {
    plexa::Log::Info("解析的dic为:");
    return;
  }
  plexa::Log::Info("解析的dic为:", map->ToText());

  const PayloadTexts texts{TextOf(*map, contract::kKeyCallbackFunc),
                           TextOf(*map, contract::kKeyUnitId), TextOf(*map, contract::kKeyErrorMsg),
                           TextOf(*map, contract::kKeyShouldReward)};
  plexa::Log::Info("unitId:", texts.unitId, ",funcName:", texts.callbackFunc,
                   ",errMsg:", texts.errorMsg);
  if (texts.callbackFunc.empty() || texts.unitId.empty()) {
    plexa::Log::Info("回调参数不全");
    return;
  }
  for (const ParseRow& row : rows) {
    if (row.functionName != texts.callbackFunc) continue;
    plexa::Log::Info(row.message);
    if (row.raise) row.raise(texts);
    return;
  }
  plexa::Log::Info("无此回调类型");
}

}  // namespace IOSSdk::detail
