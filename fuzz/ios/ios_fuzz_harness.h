#pragma once

// Shared by the three iOS fuzz targets (built from fuzz_ios_client.cpp).
// Each input is delivered to the receiver component's callback method, as
// the engine delivers a payload; then the lines it logged and what it raised
// are checked against the parse step, read independently with a reader of
// its own:
//  - the entry's two lines, "进入了方法", the payload line, and the map line,
//    whose text is empty exactly when the payload is no JSON object (then
//    nothing else is logged or raised);
//  - otherwise the summary line of the unit id, function name and error
//    text, then "回调参数不全", "无此回调类型" or the row's message, and the
//    row's list raised once with the payload's texts;
//  - after every input, a known valid payload is still handled.
// Any disagreement aborts, so the fuzzer reports it as a crash.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <lumora/ios/ios_sdk_contract.h>
#include <lumora/platform/engine/component.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/json/payload_reader.h>

namespace ios_fuzz {

struct Row {
  std::string_view function;
  std::string_view message;
  // What the row's handler records for a payload map.
  std::string (*expected)(const plexa::json::PayloadMap& map);
};

inline std::vector<std::string>& Lines() {
  static std::vector<std::string> lines;
  return lines;
}
// What the test handlers recorded, e.g. "close:60300:true".
inline std::vector<std::string>& Raised() {
  static std::vector<std::string> raised;
  return raised;
}

[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "ios fuzz: %s [%.*s]\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

inline void Check(bool ok, const char* what, std::string_view detail = {}) {
  if (!ok) Fail(what, detail);
}

// Binds the main thread, silences the log output and records its lines.
inline void Setup() {
  plexa::Engine::BindMainThread();
  plexa::Log::SetSink(nullptr);
  plexa::Log::messageReceived().Add(plexa::Log::MessageEvent::HandlerType::Of(
      [](const std::string& message, const std::string&, plexa::LogType) {
        Lines().push_back(message);
      }));
}

inline std::string Value(const plexa::json::PayloadMap& map, const char* key) {
  return std::string(map.Get(key));
}

// Delivers `text` to `method` of `receiver` and checks the outcome.
inline void DeliverAndCheck(plexa::Component& receiver, const char* method, const std::string& text,
                            const std::vector<Row>& rows) {
  namespace contract = IOSSdk::Contract;
  static plexa::json::PayloadReader reference;
  Lines().clear();
  Raised().clear();
  Check(receiver.ReceiveMessage(method, text), "callback method not found", method);

  const auto& lines = Lines();
  Check(lines.size() >= 5, "fewer than five lines", text);
  Check(lines[0] == "收到加载回调，向上层回传", "entry line", lines[0]);
  Check(lines[1] == "回调数据为:" + text, "data line", lines[1]);
  Check(lines[2] == "进入了方法", "method line", lines[2]);
  Check(lines[3] == "传入的data为:" + text, "payload line", lines[3]);

  const plexa::json::PayloadMap* map = reference.Parse(text);
  if (!map) {
    Check(lines.size() == 5, "lines after a payload that is no object", text);
    Check(lines[4] == "解析的dic为:", "map line of a payload that is no object", lines[4]);
    Check(Raised().empty(), "raised for a payload that is no object", text);
    return;
  }
  Check(lines.size() == 7, "not seven lines for an object", text);
  Check(lines[4] == "解析的dic为:" + map->ToText(), "map line", lines[4]);
  const std::string function = Value(*map, contract::kKeyCallbackFunc);
  const std::string unit = Value(*map, contract::kKeyUnitId);
  Check(lines[5] == "unitId:" + unit + ",funcName:" + function +
                        ",errMsg:" + Value(*map, contract::kKeyErrorMsg),
        "summary line", lines[5]);
  if (function.empty() || unit.empty()) {
    Check(lines[6] == "回调参数不全", "incomplete payload line", lines[6]);
    Check(Raised().empty(), "raised for an incomplete payload", text);
    return;
  }
  for (const Row& row : rows) {
    if (row.function != function) continue;
    Check(lines[6] == row.message, "row message", lines[6]);
    Check(Raised().size() == 1 && Raised()[0] == row.expected(*map), "raised", text);
    return;
  }
  Check(lines[6] == "无此回调类型", "unknown function line", lines[6]);
  Check(Raised().empty(), "raised for an unknown function", text);
}

// One input, then a valid payload that must still be handled.
inline void RunOne(plexa::Component& receiver, const char* method, const std::string& input,
                   const std::vector<Row>& rows, const std::string& valid,
                   const std::string& validRaised) {
  DeliverAndCheck(receiver, method, input, rows);
  DeliverAndCheck(receiver, method, valid, rows);
  Check(Raised() == std::vector<std::string>{validRaised}, "valid payload after input", input);
}

inline std::string_view Word(const std::string& text) { return text; }
inline std::string_view Word(bool flag) { return flag ? "true" : "false"; }

// Adds to `list` a handler that records `label`, then each argument after a
// colon, a flag as "true" or "false" (e.g. "close:60300:true").
template <class List>
void Record(List& list, std::string label) {
  list.Add(List::HandlerType::Of([label = std::move(label)](const auto&... args) {
    std::string text = label;
    ((text += ':', text += Word(args)), ...);
    Raised().push_back(std::move(text));
  }));
}

template <class T>
std::shared_ptr<T> AttachReceiver() {
  return plexa::CreateObject("AdsObject")->AddComponent<T>();
}

}  // namespace ios_fuzz
