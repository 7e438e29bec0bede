#pragma once

// The install-attribution client of the AppsFlyer service, as the game side
// uses it. The client itself is a platform library outside the plugin: on a
// device it is the service's own SDK; on the desktop it is the stand-in in
// desktop_attribution_client.h, which is also the default.
//
// After `initialise` the client reports, some time later and from its own
// thread, its conversion and app-open attribution results (or their errors)
// as one text each, by message delivery to the components of the callback
// object: "didReceiveConversionData", "didReceiveConversionDataWithError",
// "onAppOpenAttribution", "onAppOpenAttributionFailure".

#include <memory>
#include <string>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa::clients {

class AttributionClient {
 public:
  virtual ~AttributionClient() = default;

  virtual void initialise(const std::string& devKey, const std::string& callbackObjectName) = 0;
  virtual void setAppId(const std::string& appId) = 0;
  virtual void setIsDebug(bool isDebug) = 0;
};

// Installs the process-wide attribution client; an empty pointer restores the
// default desktop stand-in. Any thread. A replaced stand-in stops its pending
// deliveries when its last owner lets go of it.
void SetAttributionClient(std::shared_ptr<AttributionClient> client);

// The process-wide attribution client (the desktop stand-in until another is
// installed); never empty. Any thread.
std::shared_ptr<AttributionClient> CurrentAttributionClient();

}  // namespace plexa::clients

LUMORA_API_END
