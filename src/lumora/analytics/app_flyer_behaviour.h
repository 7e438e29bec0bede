#pragma once

// AppsFlyerBehaviour: the attribution host. It lives on the persistent scene
// object "AppsFlyerObj", starts the AppsFlyer attribution client when it
// starts, and receives the client's attribution callbacks there, each of which
// only writes one line to the engine log.
//
// Settings (plexa::Settings), supplied by the game:
//   "appsflyer.devKey"  the AppsFlyer dev key (22 letters and digits)
//   "appsflyer.appId"   the app id for the attribution client (16 digits)
// Their values are passed to the client unchanged and never logged. A setting
// that is not set, or set to the empty text, is missing:
//   - without a dev key the client is not started at all (nothing could be
//     attributed with it), and one warning names the setting;
//   - without an app id the client is started, the app id call is left out,
//     and one warning names the setting.

#include <optional>
#include <string>
#include <string_view>

#include <lumora/platform/engine/component.h>
#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

class AppsFlyerBehaviour : public plexa::Component {
 public:
  // Name of the host scene object, also the callback object given to the client.
  static constexpr const char* appsFlyerObj = "AppsFlyerObj";
  // Keys of the two settings in plexa::Settings.
  static constexpr std::string_view appFlyerKeySetting = "appsflyer.devKey";
  static constexpr std::string_view appIdSetting = "appsflyer.appId";

  // The dev key and the app id, read from the settings; empty when missing.
  static std::optional<std::string> appFlyerKey();
  static std::optional<std::string> appId();

  // Makes sure the attribution host exists: finds "AppsFlyerObj" or creates it
  // (only a created one is kept across scene loads) and gets or adds the
  // component there. Main thread.
  static void CreateAppsFlyer();

  // The attribution callbacks, delivered by name as messages to "AppsFlyerObj".
  void didReceiveConversionData(const std::string& conversionData);
  void didReceiveConversionDataWithError(const std::string& error);
  void onAppOpenAttribution(const std::string& validateResult);
  void onAppOpenAttributionFailure(const std::string& error);

  bool ReceiveMessage(std::string_view method, const std::string& text) override;

  // Engine log texts.
  static constexpr const char* kConversionDataLog =
      "AppsFlyerTrackerCallbacks:: got conversion data = ";
  static constexpr const char* kConversionDataErrorLog =
      "AppsFlyerTrackerCallbacks:: got conversion data error = ";
  static constexpr const char* kAppOpenAttributionLog =
      "AppsFlyerTrackerCallbacks:: got onAppOpenAttribution  = ";
  static constexpr const char* kAppOpenAttributionFailureLog =
      "AppsFlyerTrackerCallbacks:: got onAppOpenAttributionFailure error = ";
  static constexpr const char* kMissingDevKeyLog =
      "AppsFlyerBehaviour: setting \"appsflyer.devKey\" is not set; the attribution client is "
      "not started";
  static constexpr const char* kMissingAppIdLog =
      "AppsFlyerBehaviour: setting \"appsflyer.appId\" is not set; the app id is not passed to "
      "the attribution client";

 protected:
  // Starts the client: initialise with (dev key, "AppsFlyerObj"), set the app
  // id, switch debug mode on, in this order.
  void Start() override;

 private:
  static constexpr plexa::MessageMethod<AppsFlyerBehaviour> kMessages[] = {
      {"didReceiveConversionData", &AppsFlyerBehaviour::didReceiveConversionData},
      {"didReceiveConversionDataWithError", &AppsFlyerBehaviour::didReceiveConversionDataWithError},
      {"onAppOpenAttribution", &AppsFlyerBehaviour::onAppOpenAttribution},
      {"onAppOpenAttributionFailure", &AppsFlyerBehaviour::onAppOpenAttributionFailure},
  };
};

LUMORA_API_END
