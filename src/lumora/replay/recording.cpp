/*
 * Builds each line of a recording as JSON text by appending to one string. A header opens with its
 * version and an entry with its time, both written as bare numbers, while texts go through
 * AppendJsonText. The returned lines carry no newline, so the caller adds it.
 */
#include <lumora/replay/json_text.h>
#include <lumora/replay/recording.h>

namespace lumora::replay {
namespace {

void AppendMember(std::string& line, std::string_view name, std::string_view text) {
  // A line holding nothing but its opening brace gets no comma before its first member.
  line += line.size() > 1 ? ",\"" : "\"";
  line += name;
  line += "\":";
  detail::AppendJsonText(line, text);
}

void AppendTime(std::string& line, std::int64_t ms) {
  line += "{\"t\":";
  line += std::to_string(ms);
}

}  // namespace

std::string HeaderLine(const RecordingHeader& header) {
  std::string line = "{\"lumora_recording\":" + std::to_string(header.version);
  AppendMember(line, "road", header.road);
  AppendMember(line, "plugin", header.plugin);
  AppendMember(line, "started", header.started);
  return line + '}';
}

std::string RequestLine(const RecordedRequest& request) {
  std::string line;
  line.reserve(64);
  AppendTime(line, request.ms);
  AppendMember(line, "request", request.method);
  line += ",\"args\":[";
  for (std::size_t i = 0; i < request.args.size(); ++i) {
    if (i > 0) line += ',';
    detail::AppendJsonText(line, request.args[i]);
  }
  line += ']';
  // An empty answer leaves the member out, since the reader refuses an "answer" on a request that
  // is no readiness query.
  if (request.answer) line += *request.answer ? ",\"answer\":true" : ",\"answer\":false";
  return line + '}';
}

std::string PayloadLine(const RecordedPayload& payload) {
  std::string line;
  line.reserve(64 + payload.text.size());
  AppendTime(line, payload.ms.value_or(0));
  AppendMember(line, "object", payload.object);
  AppendMember(line, "method", payload.method);
  AppendMember(line, "payload", payload.text);
  return line + '}';
}

}  // namespace lumora::replay
