#pragma once

// The session analytics client of the TalkingData service, as the game side
// uses it. The client is a platform library outside the plugin; on the
// desktop the stand-in in desktop_session_analytics_client.h records the
// calls, and it is the default.

#include <memory>
#include <string>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa::clients {

class SessionAnalyticsClient {
 public:
  virtual ~SessionAnalyticsClient() = default;

  virtual void onStart(const std::string& appKey, const std::string& channelId) = 0;
  virtual void onStop() = 0;
};

// Installs the process-wide session analytics client; an empty pointer
// restores the default desktop stand-in. Any thread.
void SetSessionAnalyticsClient(std::shared_ptr<SessionAnalyticsClient> client);

// The process-wide session analytics client; never empty. Any thread.
std::shared_ptr<SessionAnalyticsClient> CurrentSessionAnalyticsClient();

}  // namespace plexa::clients

LUMORA_API_END
