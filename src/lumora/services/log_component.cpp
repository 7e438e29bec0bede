/*
 * Turns engine log messages into text entries that the GUI pass draws. Enabling subscribes
 * HandleLog to the engine's log event and disabling unsubscribes it, so messages sent while
 * disabled are not collected. Each message is stamped on receipt and appended, which keeps mLogs
 * oldest first.
 */
#include <ctime>
#include <memory>

#include <lumora/platform/engine/scene.h>
#include <lumora/services/log_component.h>

std::string LogComponent::FormatEntry(std::chrono::system_clock::time_point time,
                                      const std::string& logString, const std::string& stackTrace) {
  // The universal sortable pattern ends in "Z", so the time is written in UTC.
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%SZ", &utc);
  std::string entry;
  // With a four-digit year the stamp has 20 characters; brackets, tag and both line breaks bring
  // the fixed part to 31, so 32 avoids a second allocation.
  entry.reserve(32 + logString.size() + stackTrace.size());
  entry.append("[").append(stamp).append("][tag]\r\n");
  entry.append(logString).append("\r\n").append(stackTrace);
  return entry;
}

plexa::Log::MessageEvent::HandlerType LogComponent::Subscription() {
  // Equal for every call on the same component, so disabling removes the
  // entry that enabling added.
  auto self = std::static_pointer_cast<LogComponent>(shared_from_this());
  return plexa::Log::MessageEvent::HandlerType::Bind(self, &LogComponent::HandleLog);
}

void LogComponent::Start() {
  if (auto object = gameObject()) object->DontDestroyOnLoad();
}

void LogComponent::OnEnable() { plexa::Log::messageReceived().Add(Subscription()); }

void LogComponent::OnDisable() { plexa::Log::messageReceived().Remove(Subscription()); }

void LogComponent::HandleLog(const std::string& logString, const std::string& stackTrace,
                             plexa::LogType) {
  mLogs.push_back(FormatEntry(std::chrono::system_clock::now(), logString, stackTrace));
}

void LogComponent::ClearLog() {
  mLogs.clear();
  // The rows measure entries just removed; the next GUI pass makes a new list.
  rows_.reset();
}
