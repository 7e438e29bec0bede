#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include <lumora/platform/engine/quoted.h>
#include <lumora/replay/contract_names.h>
#include <lumora/replay/file_reading.h>
#include <lumora/replay/recording.h>

namespace lumora::replay {
namespace {

using Json = nlohmann::json;
// Lines are written with their fields in a fixed order, time first.
using Line = nlohmann::ordered_json;

// Texts from the SDK are written as they are; a byte that is not UTF-8 (which
// the payload reader refuses anyway) becomes U+FFFD rather than failing the line.
std::string Dump(const Line& line) {
  return line.dump(-1, ' ', false, Line::error_handler_t::replace);
}

const Json* Field(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Reads `key` as a text; the reason it is not one otherwise.
std::optional<std::string> TextField(const Json& object, const char* key, std::string& why) {
  const Json* value = Field(object, key);
  if (value == nullptr || !value->is_string()) {
    why = std::string("\"") + key + "\" is missing or not a text";
    return std::nullopt;
  }
  return value->get<std::string>();
}

std::optional<RecordingHeader> ReadHeader(const Json& line, std::string& why) {
  const Json* version = Field(line, "lumora_recording");
  if (version == nullptr || !version->is_number_integer()) {
    why = "not a recording: the first line has no \"lumora_recording\" version";
    return std::nullopt;
  }
  if (version->get<std::int64_t>() != kRecordingFormatVersion) {
    why = "unknown recording format version " + version->dump() + " (this plugin reads " +
          std::to_string(kRecordingFormatVersion) + ")";
    return std::nullopt;
  }
  RecordingHeader header;
  const auto road = TextField(line, "road", why);
  if (!road) return std::nullopt;
  if (!IsRoadName(*road)) {
    why = "unknown road " + plexa::Quoted(*road) + " (\"android\" or \"ios\")";
    return std::nullopt;
  }
  header.road = *road;
  if (const Json* plugin = Field(line, "plugin"); plugin && plugin->is_string()) {
    header.plugin = plugin->get<std::string>();
  }
  if (const Json* started = Field(line, "started"); started && started->is_string()) {
    header.started = started->get<std::string>();
  }
  return header;
}

std::optional<RecordedRequest> ReadRequest(const Json& line, const std::string& road,
                                           std::string& why) {
  RecordedRequest request;
  request.method = Field(line, "request")->get<std::string>();
  if (!IsRequestMethod(road, request.method)) {
    why = "request " + plexa::Quoted(request.method) + " is not in the " + road +
          " native SDK's contract";
    return std::nullopt;
  }
  const Json* args = Field(line, "args");
  if (args == nullptr || !args->is_array()) {
    why = "\"args\" is missing or not a list";
    return std::nullopt;
  }
  for (const Json& arg : *args) {
    if (!arg.is_string()) {
      why = "an argument of " + request.method + " is not a text";
      return std::nullopt;
    }
    request.args.push_back(arg.get<std::string>());
  }
  if (TakesSlotId(request.method) && request.args.empty()) {
    why = request.method + " has no slot id";
    return std::nullopt;
  }
  const Json* answer = Field(line, "answer");
  if (IsReadinessQuery(request.method)) {
    if (answer == nullptr || !answer->is_boolean()) {
      why = request.method + " has no \"answer\" (true or false)";
      return std::nullopt;
    }
    request.answer = answer->get<bool>();
  } else if (answer != nullptr) {
    why = request.method + " answers nothing, yet the line has an \"answer\"";
    return std::nullopt;
  }
  return request;
}

std::optional<RecordedPayload> ReadPayload(const Json& line, const std::string& road,
                                           std::string& why) {
  RecordedPayload payload;
  const auto object = TextField(line, "object", why);
  const auto method = object ? TextField(line, "method", why) : std::nullopt;
  const auto text = method ? TextField(line, "payload", why) : std::nullopt;
  if (!text) return std::nullopt;
  if (!IsCallbackMethod(road, *method)) {
    why = "callback method " + plexa::Quoted(*method) + " is not in the " + road +
          " native SDK's contract";
    return std::nullopt;
  }
  if (object->empty()) {
    why = "the payload names no callback object";
    return std::nullopt;
  }
  if (text->size() > kMaxPayloadBytes) {
    why = "the payload is " + std::to_string(text->size()) + " bytes, more than the " +
          std::to_string(kMaxPayloadBytes) + " a payload may have";
    return std::nullopt;
  }
  payload.object = *object;
  payload.method = *method;
  payload.text = *text;
  return payload;
}

// One entry line; `why` says what is wrong when it gives none.
std::optional<RecordedEntry> ReadEntry(std::string_view text, const std::string& road,
                                       std::int64_t earliest, std::string& why) {
  const Json line = Json::parse(text, nullptr, false);
  if (line.is_discarded() || !line.is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  const Json* t = Field(line, "t");
  if (t == nullptr || !t->is_number_integer() || t->get<std::int64_t>() < 0) {
    why = "\"t\" is missing or not a whole number of milliseconds from 0";
    return std::nullopt;
  }
  const std::int64_t ms = t->get<std::int64_t>();
  if (ms < earliest) {
    why = "\"t\" " + std::to_string(ms) + " is earlier than the line before (" +
          std::to_string(earliest) + ")";
    return std::nullopt;
  }
  const Json* request = Field(line, "request");
  if (request != nullptr && request->is_string()) {
    auto entry = ReadRequest(line, road, why);
    if (!entry) return std::nullopt;
    entry->ms = ms;
    return RecordedEntry(std::move(*entry));
  }
  if (Field(line, "method") != nullptr) {
    auto entry = ReadPayload(line, road, why);
    if (!entry) return std::nullopt;
    entry->ms = ms;
    return RecordedEntry(std::move(*entry));
  }
  why = "neither a request (\"request\") nor a payload (\"method\")";
  return std::nullopt;
}

}  // namespace

std::string HeaderLine(const RecordingHeader& header) {
  Line line = Line::object();
  line["lumora_recording"] = header.version;
  line["road"] = header.road;
  line["plugin"] = header.plugin;
  line["started"] = header.started;
  return Dump(line);
}

std::string RequestLine(const RecordedRequest& request) {
  Line line = Line::object();
  line["t"] = request.ms;
  line["request"] = request.method;
  line["args"] = request.args;
  if (request.answer) line["answer"] = *request.answer;
  return Dump(line);
}

std::string PayloadLine(const RecordedPayload& payload) {
  Line line = Line::object();
  line["t"] = payload.ms.value_or(0);
  line["object"] = payload.object;
  line["method"] = payload.method;
  line["payload"] = payload.text;
  return Dump(line);
}

RecordingRead ReadRecording(std::string_view text) {
  RecordingRead read;
  std::size_t number = 0;
  std::int64_t earliest = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    std::string why;
    if (!read.recording) {
      const Json json = Json::parse(line, nullptr, false);
      const auto header = json.is_object() ? ReadHeader(json, why) : std::nullopt;
      if (!header) {
        read.errors.push_back({number, why.empty() ? "not a recording: the first line is not a "
                                                     "JSON object"
                                                   : why});
        return read;
      }
      read.recording = Recording{*header, {}};
      continue;
    }
    auto entry = ReadEntry(line, read.recording->header.road, earliest, why);
    if (!entry) {
      read.errors.push_back({number, why});
      continue;
    }
    earliest = std::visit(
        [](const auto& e) -> std::int64_t {
          if constexpr (std::is_same_v<std::decay_t<decltype(e)>, RecordedPayload>) {
            return e.ms.value_or(0);
          } else {
            return e.ms;
          }
        },
        *entry);
    read.recording->entries.push_back(std::move(*entry));
  }
  if (!read.recording) read.errors.push_back({1, "not a recording: the file is empty"});
  return read;
}

RecordingRead LoadRecording(const std::filesystem::path& path) {
  return detail::ReadFileWith(path, &ReadRecording);
}

namespace detail {

RecordingRead ReadFileWith(const std::filesystem::path& path,
                           RecordingRead (*read)(std::string_view text)) {
  RecordingRead refused;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    refused.errors.push_back({0, "cannot read it: " + error.message()});
    return refused;
  }
  if (size > kMaxRecordingBytes) {
    refused.errors.push_back({0, "it is " + std::to_string(size) + " bytes, more than the " +
                                     std::to_string(kMaxRecordingBytes) + " it may have"});
    return refused;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) {
    refused.errors.push_back({0, "cannot read it"});
    return refused;
  }
  return read(text.str());
}

}  // namespace detail

std::string Describe(const std::string& source, const LineError& error) {
  if (error.line == 0) return plexa::Quoted(source) + ": " + error.reason;
  return plexa::Quoted(source) + ":" + std::to_string(error.line) + ": " + error.reason;
}

}  // namespace lumora::replay
