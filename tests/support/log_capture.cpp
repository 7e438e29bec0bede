/*
 * Hooks a recording handler into the engine's message event for the lifetime of the object; the
 * handler captures the shared state rather than the object itself, so the entries it writes to
 * last as long as the handler does.
 */
#include "log_capture.h"

namespace lumora::testing {

using plexa::Log;

LogCapture::LogCapture(bool echo)
    : state_(std::make_shared<State>()),
      handler_(Log::MessageEvent::HandlerType::Of([state = state_](const std::string& message,
                                                                   const std::string& stackTrace,
                                                                   plexa::LogType type) {
        state->entries.push_back({message, stackTrace, type});
      })) {
  Log::messageReceived().Add(handler_);
  if (!echo) previousSink_ = Log::SetSink(nullptr);
}

LogCapture::~LogCapture() {
  Log::messageReceived().Remove(handler_);
  // Empty after echo, where the constructor left the sink alone.
  if (previousSink_) Log::SetSink(std::move(previousSink_));
}

std::vector<std::string> LogCapture::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(state_->entries.size());
  for (const auto& entry : state_->entries) lines.push_back(entry.message);
  return lines;
}

}  // namespace lumora::testing
