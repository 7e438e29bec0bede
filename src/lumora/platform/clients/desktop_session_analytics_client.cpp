#include <lumora/platform/clients/desktop_session_analytics_client.h>
#include <lumora/platform/clients/redacted.h>

namespace plexa::clients {

void DesktopSessionAnalyticsClient::onStart(const std::string& appKey,
                                            const std::string& channelId) {
  std::lock_guard lock(mutex_);
  calls_.push_back("onStart(" + Redacted(appKey) + ", " + channelId + ")");
  ++openSessions_;
}

void DesktopSessionAnalyticsClient::onStop() {
  std::lock_guard lock(mutex_);
  calls_.push_back("onStop()");
  if (openSessions_ > 0) --openSessions_;
}

std::vector<std::string> DesktopSessionAnalyticsClient::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::size_t DesktopSessionAnalyticsClient::OpenSessions() const {
  std::lock_guard lock(mutex_);
  return openSessions_;
}

}  // namespace plexa::clients
