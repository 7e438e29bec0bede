#pragma once

// Desktop stand-in of the TalkingData session analytics client: records the
// session starts and stops it receives, the app key redacted to its length.

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include <lumora/platform/clients/session_analytics_client.h>
#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa::clients {

class DesktopSessionAnalyticsClient final : public SessionAnalyticsClient {
 public:
  void onStart(const std::string& appKey, const std::string& channelId) override;
  void onStop() override;

  // The calls received, in order: "onStart(<redacted:32>, GP)", "onStop()".
  std::vector<std::string> Calls() const;
  // Sessions started and not yet stopped.
  std::size_t OpenSessions() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::size_t openSessions_ = 0;
};

}  // namespace plexa::clients

LUMORA_API_END
