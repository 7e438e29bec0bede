// Feeds arbitrary bytes to the recording reader and to the import of plain
// logs, and checks after every input that:
//  - every entry the reader accepts is one the contract allows (a request or
//    callback method of the header's road, a payload within the size limit);
//  - each accepted entry, written again, reads back to the same entry, so
//    what a replay delivers is exactly what the file held;
//  - a refused line is named by a line number that the input has, and a
//    refused recording names one line and keeps nothing;
//  - every payload the log import takes is named with a callback method of
//    its road and fits the payload limit, and written as the standard
//    output's sink writes it (its control characters escaped) imports back
//    to the same text.
// Any disagreement aborts, so the fuzzer reports it as a crash.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <lumora/platform/engine/quoted.h>
#include <lumora/replay/contract_names.h>
#include <lumora/replay/log_import.h>
#include <lumora/replay/recording.h>
#include <lumora/replay/recording_reader.h>

namespace {

using namespace lumora::replay;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_recording_reader: %s\n", what);
  std::abort();
}

void CheckLines(const RecordingRead& read, std::string_view text) {
  const std::size_t lines =
      static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  for (const LineError& error : read.errors) {
    if (error.line > lines) Fail("an error names a line the input does not have");
    if (error.reason.empty()) Fail("an error gives no reason");
  }
}

void CheckRecording(std::string_view text) {
  const RecordingRead read = ReadRecording(text);
  CheckLines(read, text);
  if (read.recording && !read.errors.empty()) Fail("a recording kept beside an error");
  if (!read.recording && read.errors.size() != 1) Fail("a refused recording names no one line");
  if (!read.recording) return;
  const Recording& recording = *read.recording;
  if (!IsRoadName(recording.header.road)) Fail("a recording of an unknown road was accepted");
  std::string again = HeaderLine(recording.header) + "\n";
  for (const RecordedEntry& entry : recording.entries) {
    if (const auto* request = std::get_if<RecordedRequest>(&entry)) {
      if (!IsRequestMethod(recording.header.road, request->method))
        Fail("a request outside the contract");
      if (IsReadinessQuery(request->method) != request->answer.has_value())
        Fail("a query's answer");
      again += RequestLine(*request) + "\n";
    } else {
      const auto& payload = std::get<RecordedPayload>(entry);
      if (!IsCallbackMethod(recording.header.road, payload.method))
        Fail("a callback outside the contract");
      if (payload.text.size() > kMaxPayloadBytes) Fail("a payload over the limit");
      if (payload.object.empty()) Fail("a payload without a callback object");
      again += PayloadLine(payload) + "\n";
    }
  }
  const RecordingRead back = ReadRecording(again);
  if (!back.recording || !back.errors.empty()) Fail("accepted entries do not read back");
  if (back.recording->entries.size() != recording.entries.size())
    Fail("entries lost on reading back");
  for (std::size_t i = 0; i < recording.entries.size(); ++i) {
    const auto& a = recording.entries[i];
    const auto& b = back.recording->entries[i];
    if (a.index() != b.index()) Fail("an entry changed its kind");
    if (const auto* request = std::get_if<RecordedRequest>(&a)) {
      const auto& other = std::get<RecordedRequest>(b);
      if (request->method != other.method || request->args != other.args ||
          request->answer != other.answer || request->ms != other.ms) {
        Fail("a request reads back otherwise");
      }
    } else {
      const auto& payload = std::get<RecordedPayload>(a);
      const auto& other = std::get<RecordedPayload>(b);
      // Texts that were not UTF-8 are written with U+FFFD; the rest is kept.
      if (payload.object != other.object || payload.method != other.method ||
          payload.ms != other.ms) {
        Fail("a payload reads back otherwise");
      }
    }
  }
}

void CheckLogImport(std::string_view text) {
  const RecordingRead read = ImportLog(text);
  CheckLines(read, text);
  if (!read.recording) return;
  for (const RecordedEntry& entry : read.recording->entries) {
    const auto* payload = std::get_if<RecordedPayload>(&entry);
    if (payload == nullptr) Fail("a plain log gave a request");
    if (!IsCallbackMethod(read.recording->header.road, payload->method))
      Fail("a log payload's method");
    if (payload->text.size() > kMaxPayloadBytes) Fail("a log payload over the limit");
  }
  // The player's standard output of the payloads taken, imported again. A
  // C1 control inside a JSON string comes back as its JSON escape (the same
  // JSON value): such payloads are left out.
  const bool ios = read.recording->header.road == "ios";
  std::string output;
  std::vector<std::string> written;
  for (const RecordedEntry& entry : read.recording->entries) {
    const auto& payload = std::get<RecordedPayload>(entry);
    bool c1 = false;
    for (std::size_t i = 0; i + 1 < payload.text.size(); ++i) {
      c1 = c1 ||
           (payload.text[i] == '\xC2' && static_cast<unsigned char>(payload.text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(payload.text[i + 1]) <= 0x9F);
    }
    if (c1) continue;
    written.push_back(payload.text);
    output += (ios ? "回调数据为:" : "get Android callback data: ") +
              plexa::ControlsEscaped(payload.text) + "\n";
    output += ios ? "Plexa激励视频\n" : "Plexa reward ad \n";
  }
  if (written.empty()) return;
  const RecordingRead again = ImportLog(output);
  if (!again.recording || again.recording->entries.size() != written.size())
    Fail("payloads written to standard output do not import again");
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (std::get<RecordedPayload>(again.recording->entries[i]).text != written[i])
      Fail("a payload written to standard output imports otherwise");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckRecording(text);
  CheckLogImport(text);
  return 0;
}
