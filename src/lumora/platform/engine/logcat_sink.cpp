/*
 * Cuts a log message into views of the caller's text, then copies each into one reused string,
 * because the log call needs a terminating NUL.
 */
#include "logcat_sink.h"

#include <android/log.h>

#include <string>

namespace plexa {
namespace {

constexpr const char* kTag = "Lumora";

int Priority(LogType type) {
  switch (type) {
    case LogType::Error:
    case LogType::Exception:
      return ANDROID_LOG_ERROR;
    case LogType::Warning:
      return ANDROID_LOG_WARN;
    case LogType::Log:
      break;
  }
  return ANDROID_LOG_INFO;
}

// UTF-8 continuation bytes are 10xxxxxx: 0xA9 masks to 0x80, a lead byte 0xC3 to 0xC0.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// The pieces point into `message`, which must outlive them; `limit` must be at least 1 or the loop
// never advances.
std::vector<std::string_view> SplitForLogcat(std::string_view message, std::size_t limit) {
  std::vector<std::string_view> pieces;
  do {
    std::string_view window = message.substr(0, limit);
    std::size_t end = window.find('\0');
    std::size_t next = end + 1;
    if (end == std::string_view::npos) {
      // A rest that fits keeps its inner newlines.
      if (message.size() <= limit) {
        end = message.size();
        next = end;
      } else if (std::size_t lineEnd = window.rfind('\n'); lineEnd != std::string_view::npos) {
        end = lineEnd;
        next = end + 1;
      } else {
        // With limit 4, "abcé" has a continuation byte at index 4, so the cut moves back to 3.
        end = limit;
        // A character is never cut: its first byte starts the next piece.
        while (end > 0 && IsContinuationByte(message[end])) --end;
        // A zero cut would remove nothing and loop forever.
        if (end == 0) end = limit;  // not UTF-8: cut where the limit is
        next = end;
      }
    }
    pieces.push_back(message.substr(0, end));
    message.remove_prefix(next);
  } while (!message.empty());
  return pieces;
}

void WriteToLogcat(LogType type, std::string_view message) {
  const int priority = Priority(type);
  std::string text;
  for (std::string_view piece : SplitForLogcat(message)) {
    text.assign(piece);
    __android_log_write(priority, kTag, text.c_str());
  }
}

}  // namespace plexa
