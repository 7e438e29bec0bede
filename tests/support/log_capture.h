#pragma once

// Records every engine log entry while alive, for exact assertions on log lines.

#include <memory>
#include <string>
#include <vector>

#include <lumora/platform/engine/log.h>

namespace lumora::testing {

struct LogEntry {
  std::string message;
  std::string stackTrace;
  plexa::LogType type;
};

class LogCapture {
 public:
  // Also silences the standard-output sink unless `echo` is true.
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Messages in order of logging.
  std::vector<std::string> Lines() const;
  const std::vector<LogEntry>& Entries() const { return state_->entries; }
  void Clear() { state_->entries.clear(); }

 private:
  struct State {
    std::vector<LogEntry> entries;
  };
  std::shared_ptr<State> state_;
  plexa::Log::MessageEvent::HandlerType handler_;
  plexa::Log::Sink previousSink_;
};

}  // namespace lumora::testing
