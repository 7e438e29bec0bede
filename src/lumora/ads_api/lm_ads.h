#pragma once

// LMAds: the public start-up entry of the ad plugin, and the choice of the
// native road (Android or iOS) that every ad call takes.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa {
class SceneObject;
}  // namespace plexa

namespace lumora {

enum class AdPlatform { Android, iOS };

// "android" or "ios".
std::string_view ToString(AdPlatform platform);
// The platform named "android" or "ios" (as the desktop player's --platform
// takes it); nothing for any other text.
std::optional<AdPlatform> ParseAdPlatform(std::string_view name);

// Chooses the road of LMAds and of every ad request (road/ad_road.h): Android
// (the default) or iOS, where the calls go to the iOS native SDK registered through
// ios/lumora_ios_native.h. Make the choice at start-up: the plugin's first
// call (InitializeSDK, SetAppsFlyerConversionData or any request) fixes the
// road, and choosing the other platform afterwards throws std::logic_error.
void SelectAdPlatform(AdPlatform platform);
// The chosen road (Android until something else is chosen; always iOS in a
// build without the Android road, where choosing Android throws).
AdPlatform SelectedAdPlatform();

class AdRoad;  // road/ad_road.h
// The chosen road's object; the first call fixes the choice.
AdRoad& UseAdRoad();

// Gets or adds on the callback object the receivers of every road of this
// build, the iOS ones first (those of the road not taken stay unwired), as
// the ads manager's start-up does.
void AttachAdClients(const std::shared_ptr<plexa::SceneObject>& callbackObject);

}  // namespace lumora

class LMAds {
 public:
  // Initialises the native ad SDK, naming the scene object that receives its
  // callbacks. Returns true, or throws what the platform call throws. On iOS
  // it first wires the three ad APIs onto the iOS receivers, so that no event
  // of the SDK misses them.
  static bool InitializeSDK(const std::string& callbackObjectName, const std::string& appid,
                            const std::string& pubKey);
  // Hands the install-attribution conversion data to the native ad SDK.
  static void SetAppsFlyerConversionData(const std::string& conversionData);
};

LUMORA_API_END
