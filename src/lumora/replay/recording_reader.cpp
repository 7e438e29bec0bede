/*
 * Parses a recording line by line into a header and its entries, and gives up at the first line
 * that breaks a rule. ReadRecording takes the first line that is not blank as the header, then
 * hands each later one to ReadEntry with the header's road and the time of the entry before. The
 * helpers return nothing on failure and leave the reason in `why`, which Refused pairs with the
 * line number. The overloads for a text and a file only prepare a stream for that same loop.
 */
#include <fstream>
#include <sstream>

#include <lumora/platform/engine/quoted.h>
#include <lumora/replay/contract_names.h>
#include <lumora/replay/json_members.h>
#include <lumora/replay/line_reader.h>
#include <lumora/replay/recording_reader.h>

namespace lumora::replay {
namespace {

using detail::JsonMember;
using detail::JsonMembers;

// Reads `key` as a text; the reason it is not one otherwise.
const std::string* TextField(const JsonMembers& line, const char* key, std::string& why) {
  const std::string* value = line.Text(key);
  if (value == nullptr) why = std::string("\"") + key + "\" is missing or not a text";
  return value;
}

// Version and road must be there and valid; "plugin" and "started" are informative, so a missing
// one just leaves its field empty.
std::optional<RecordingHeader> ReadHeader(const JsonMembers& line, std::string& why) {
  const JsonMember* version = line.Find("lumora_recording");
  if (version == nullptr || version->kind != JsonMember::Kind::Integer) {
    why = "not a recording: the first line has no \"lumora_recording\" version";
    return std::nullopt;
  }
  // The version is compared before any other field is read, so a recording of another format is
  // refused for its version and not for some field it lacks.
  if (version->tooLarge || version->integer != kRecordingFormatVersion) {
    why = "unknown recording format version " +
          (version->tooLarge ? std::string("past 2^63") : std::to_string(version->integer)) +
          " (this plugin reads " + std::to_string(kRecordingFormatVersion) + ")";
    return std::nullopt;
  }
  RecordingHeader header;
  const std::string* road = TextField(line, "road", why);
  if (road == nullptr) return std::nullopt;
  if (!IsRoadName(*road)) {
    why = "unknown road " + plexa::Quoted(*road) + " (\"android\", \"ios\" or \"none\")";
    return std::nullopt;
  }
  if (!IsRoadBuilt(*road)) {
    why = "a recording of the " + *road + " road, which this build does not have";
    return std::nullopt;
  }
  header.road = *road;
  if (const std::string* plugin = line.Text("plugin")) header.plugin = *plugin;
  if (const std::string* started = line.Text("started")) header.started = *started;
  return header;
}

// The caller must have checked that "request" is a text, as it is dereferenced here unchecked. The
// time stays 0 until ReadEntry fills it in.
std::optional<RecordedRequest> ReadRequest(JsonMembers& line, const std::string& road,
                                           std::string& why) {
  RecordedRequest request;
  request.method = *line.Text("request");
  if (!IsRequestMethod(road, request.method)) {
    why = "request " + plexa::Quoted(request.method) + " is not in the " + road +
          " native SDK's contract";
    return std::nullopt;
  }
  const JsonMember* args = line.Find("args");
  if (args == nullptr || args->kind != JsonMember::Kind::TextList) {
    why = args && args->kind == JsonMember::Kind::Other
              ? request.method + "'s \"args\" is not a list of at most " +
                    std::to_string(detail::kMaxListTexts) + " texts"
              : "\"args\" is missing or not a list";
    return std::nullopt;
  }
  request.args = args->texts;
  // The replayer's KeyOf reads args[0] of such a recorded request without a check, so an empty
  // list must not get past here.
  if (TakesSlotId(request.method) && request.args.empty()) {
    why = request.method + " has no slot id";
    return std::nullopt;
  }
  const JsonMember* answer = line.Find("answer");
  // The answer is required on a readiness query and forbidden on any other request, which matches
  // what RequestLine writes for the recorder.
  if (IsReadinessQuery(request.method)) {
    if (answer == nullptr || answer->kind != JsonMember::Kind::Boolean) {
      why = request.method + " has no \"answer\" (true or false)";
      return std::nullopt;
    }
    request.answer = answer->boolean;
  } else if (answer != nullptr) {
    why = request.method + " answers nothing, yet the line has an \"answer\"";
    return std::nullopt;
  }
  return request;
}

std::optional<RecordedPayload> ReadPayload(const JsonMembers& line, const std::string& road,
                                           std::string& why) {
  const std::string* object = TextField(line, "object", why);
  // Each lookup runs only if the one before succeeded, so `why` keeps the first failure and the
  // single null check on `text` covers all three.
  const std::string* method = object ? TextField(line, "method", why) : nullptr;
  const std::string* text = method ? TextField(line, "payload", why) : nullptr;
  if (text == nullptr) return std::nullopt;
  if (!IsCallbackMethod(road, *method)) {
    why = "callback method " + plexa::Quoted(*method) + " is not in the " + road +
          " native SDK's contract";
    return std::nullopt;
  }
  // An empty object marks a payload from a plain log, which the replayer sends to the object named
  // in initSdk; a recording's payload must name its own.
  if (object->empty()) {
    why = "the payload names no callback object";
    return std::nullopt;
  }
  // A text of exactly 1048576 bytes still passes, the same bound at which the recorder stops
  // writing payloads.
  if (text->size() > kMaxPayloadBytes) {
    why = "the payload is " + std::to_string(text->size()) + " bytes, more than the " +
          std::to_string(kMaxPayloadBytes) + " a payload may have";
    return std::nullopt;
  }
  return RecordedPayload{std::nullopt, *object, *method, *text};
}

// One entry line; `why` says what is wrong when it gives none.
std::optional<RecordedEntry> ReadEntry(std::string_view text, const std::string& road,
                                       std::int64_t earliest, std::string& why) {
  std::optional<JsonMembers> line = detail::ReadMembers(text, why);
  if (!line) return std::nullopt;
  if (road == "none") {
    why = "a recording of no road (\"none\") holds no requests or payloads";
    return std::nullopt;
  }
  const JsonMember* t = line->Find("t");
  if (t == nullptr || t->kind != JsonMember::Kind::Integer || t->tooLarge || t->integer < 0) {
    why = "\"t\" is missing or not a whole number of milliseconds from 0";
    return std::nullopt;
  }
  const std::int64_t ms = t->integer;
  // Equal times are allowed: after an entry at 230, another at 230 is taken and one at 229 is
  // refused. The replayer's binary search over recorded answers relies on this order.
  if (ms < earliest) {
    why = "\"t\" " + std::to_string(ms) + " is earlier than the line before (" +
          std::to_string(earliest) + ")";
    return std::nullopt;
  }
  // A line with both a text "request" and a "method" is read as a request. If "request" is not a
  // text, the line is judged by "method" alone.
  if (line->Text("request") != nullptr) {
    auto entry = ReadRequest(*line, road, why);
    if (!entry) return std::nullopt;
    entry->ms = ms;
    return RecordedEntry(std::move(*entry));
  }
  if (line->Find("method") != nullptr) {
    auto entry = ReadPayload(*line, road, why);
    if (!entry) return std::nullopt;
    entry->ms = ms;
    return RecordedEntry(std::move(*entry));
  }
  why = "neither a request (\"request\") nor a payload (\"method\")";
  return std::nullopt;
}

RecordingRead Refused(std::size_t line, std::string why) {
  RecordingRead read;
  read.errors.push_back({line, std::move(why)});
  return read;
}

}  // namespace

RecordingRead ReadRecording(std::istream& in) {
  detail::LineReader lines(in, kMaxLineBytes);
  std::optional<Recording> recording;
  std::int64_t earliest = 0;
  std::string line;
  bool cut = false;
  while (lines.Next(line, cut)) {
    const std::size_t number = lines.Number();
    // A cut line is refused before it is parsed, so its length is given as the reason and not the
    // broken JSON it would leave.
    if (cut) {
      return Refused(number, "the line is longer than the " + std::to_string(kMaxLineBytes) +
                                 " bytes a line may have");
    }
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    std::string why;
    if (!recording) {
      const auto members = detail::ReadMembers(line, why);
      const auto header = members ? ReadHeader(*members, why) : std::nullopt;
      // The general reason is reworded for the first line, because there it means that the file is
      // no recording at all; other reasons pass unchanged.
      if (!header) {
        return Refused(number, why == "not a JSON object"
                                   ? "not a recording: the first line is not a JSON object"
                                   : why);
      }
      recording = Recording{*header, {}};
      continue;
    }
    auto entry = ReadEntry(line, recording->header.road, earliest, why);
    if (!entry) return Refused(number, why);
    // The time is taken before the entry is moved away below. The two types need separate branches
    // because a payload's time is optional; ReadEntry has already set it.
    earliest = std::visit(
        [](const auto& e) -> std::int64_t {
          if constexpr (std::is_same_v<std::decay_t<decltype(e)>, RecordedPayload>) {
            return e.ms.value_or(0);
          } else {
            return e.ms;
          }
        },
        *entry);
    recording->entries.push_back(std::move(*entry));
  }
  // The loop also ends when reading fails, so this comes first: otherwise the entries read so far
  // would pass for a whole session, or an unreadable file for an empty one.
  if (lines.Failed()) return Refused(0, "cannot read it");
  if (!recording) return Refused(1, "not a recording: the file is empty");
  RecordingRead read;
  read.recording = std::move(recording);
  return read;
}

RecordingRead ReadRecording(std::string_view text) {
  std::istringstream in{std::string(text)};
  return ReadRecording(in);
}

RecordingRead LoadRecording(const std::filesystem::path& path) {
  std::ifstream in;
  // A value here is the refusal; an empty result means that `in` is open.
  if (auto refused = detail::OpenToRead(path, in)) return std::move(*refused);
  return ReadRecording(in);
}

namespace detail {

std::optional<RecordingRead> OpenToRead(const std::filesystem::path& path, std::ifstream& in) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error) return Refused(0, "cannot read it: " + error.message());
  // On some platforms a folder can be opened like a file and fails only when read, so it is ruled
  // out before the open.
  if (std::filesystem::is_directory(status)) return Refused(0, "cannot read it: it is a folder");
  in.open(path, std::ios::binary);
  if (!in) return Refused(0, "cannot read it");
  return std::nullopt;
}

}  // namespace detail

std::string Describe(const std::string& source, const LineError& error) {
  if (error.line == 0) return plexa::Quoted(source) + ": " + error.reason;
  return plexa::Quoted(source) + ":" + std::to_string(error.line) + ": " + error.reason;
}

}  // namespace lumora::replay
