#include <array>
#include <optional>

#include <lumora/android/android_payload.h>
#include <lumora/android/native_sdk_contract.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/json/payload_reader.h>

namespace AndroidSdk::detail {
namespace {

namespace contract = AndroidSdk::Contract;
constexpr std::array<std::string_view, 4> kKeys = {contract::kKeyFunctionName, contract::kKeySlotId,
                                                   contract::kKeyError, contract::kKeyIsReward};
constexpr std::string_view kReceivedLine = "get Android callback data: ";

// Payloads arrive on the main thread; one reader there reuses its buffers.
plexa::json::PayloadReader& Reader() {
  thread_local plexa::json::PayloadReader reader;
  return reader;
}

using Slots = std::array<std::string, 4>;

// The slots one parse step reads the texts into: per-thread slots whose
// capacity is reused from payload to payload. A handler that parses another
// payload while this one is being raised gets slots of its own, so the texts
// raised here never change.
class ParseSlots {
 public:
  ParseSlots() : slots_(depth_ == 0 ? reused_ : nested_.emplace()) { ++depth_; }
  ParseSlots(const ParseSlots&) = delete;
  ParseSlots& operator=(const ParseSlots&) = delete;
  ~ParseSlots() { --depth_; }
  Slots& get() { return slots_; }

 private:
  static thread_local Slots reused_;
  static thread_local int depth_;
  std::optional<Slots> nested_;
  Slots& slots_;
};
thread_local Slots ParseSlots::reused_;
thread_local int ParseSlots::depth_ = 0;

// The parse step once the reader has filled `slots` (`read`: whether the
// payload was a JSON object).
void Dispatch(bool read, const Slots& slots, SummaryLine summary, std::span<const ParseRow> rows) {
  if (!read) {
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

}  // namespace

void ParseAndDispatch(const std::string& data, SummaryLine summary,
                      std::span<const ParseRow> rows) {
  ParseSlots slots;
  Dispatch(Reader().ReadKeys(data, kKeys, slots.get()), slots.get(), summary, rows);
}

void LogParseAndDispatch(const std::string& data, SummaryLine summary,
                         std::span<const ParseRow> rows) {
  // The line is built with room for the reader's padding after it, and that
  // room is filled only once the line has been written: the sink and the log
  // handlers get the line alone. The line's buffer stays this call's until it
  // returns; lines logged meanwhile take buffers of their own.
  const std::size_t end = kReceivedLine.size() + data.size();
  plexa::Log::Entry line;
  std::string& text = line.text();
  text.reserve(end + plexa::json::kPaddingBytes);
  text.append(kReceivedLine).append(data);
  line.Write(plexa::LogType::Log);
  if (!line.HandledAtOnce()) {
    // Off the main thread the line has moved into the queue: the payload is
    // read from `data`.
    ParseAndDispatch(data, summary, rows);
    return;
  }
  text.resize(end + plexa::json::kPaddingBytes);
  const std::span<char> payload = std::span<char>(text).subspan(kReceivedLine.size());
  ParseSlots slots;
  Dispatch(Reader().ReadKeysInPlace(payload, data.size(), kKeys, slots.get()), slots.get(), summary,
           rows);
}

}  // namespace AndroidSdk::detail
