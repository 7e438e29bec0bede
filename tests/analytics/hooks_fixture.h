#pragma once

// Settings and clients shared by the hook suites: made-up keys of the right
// form, and fresh recording clients installed for each case.

#include <memory>
#include <string>
#include <vector>

#include <lumora/platform/clients/attribution_client.h>
#include <lumora/platform/clients/session_analytics_client.h>
#include <lumora/platform/engine/settings.h>

namespace hooks_test {

inline const std::string kDevKey = "Zq8RtY2mKp4LwX6nVb3HsJ";            // 22 letters and digits
inline const std::string kAppId = "4815162342108421";                   // 16 digits
inline const std::string kAppKey = "9F3C2A7B1E6D4058A1B2C3D4E5F60718";  // 32 hex digits

inline void SetAllSettings() {
  plexa::Settings::Set("appsflyer.devKey", kDevKey);
  plexa::Settings::Set("appsflyer.appId", kAppId);
  plexa::Settings::Set("talkingdata.appKey", kAppKey);
}

inline void EraseAllSettings() {
  plexa::Settings::Erase("appsflyer.devKey");
  plexa::Settings::Erase("appsflyer.appId");
  plexa::Settings::Erase("talkingdata.appKey");
}

// Records the exact arguments the hooks pass (a test double, so it may).
class RecordingAttributionClient : public plexa::clients::AttributionClient {
 public:
  std::vector<std::vector<std::string>> calls;
  void initialise(const std::string& devKey, const std::string& callbackObjectName) override {
    calls.push_back({"initialise", devKey, callbackObjectName});
  }
  void setAppId(const std::string& appId) override { calls.push_back({"setAppId", appId}); }
  void setIsDebug(bool isDebug) override {
    calls.push_back({"setIsDebug", isDebug ? "true" : "false"});
  }
};

class RecordingSessionClient : public plexa::clients::SessionAnalyticsClient {
 public:
  std::vector<std::vector<std::string>> calls;
  void onStart(const std::string& appKey, const std::string& channelId) override {
    calls.push_back({"onStart", appKey, channelId});
  }
  void onStop() override { calls.push_back({"onStop"}); }
};

}  // namespace hooks_test
