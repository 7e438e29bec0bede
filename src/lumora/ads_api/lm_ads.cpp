/*
 * Keeps the process-wide choice of ad platform in one atomic integer and sends the start-up calls
 * to the matching road. SelectAdPlatform can change the choice until UseAdRoad sets the fixed bit;
 * after that every lookup gives the same road. InitializeSDK and SetAppsFlyerConversionData both
 * go through UseAdRoad, so either one fixes the choice, while SelectedAdPlatform and
 * AttachAdClients leave it open.
 */
#include <atomic>
#include <stdexcept>

#include <lumora/ads_api/api_wiring.h>
#include <lumora/ads_api/lm_ads.h>
#include <lumora/ios/ios_ad_road.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/road/ad_road.h>
#if LUMORA_ANDROID_ROAD
#include <lumora/android/android_ad_road.h>
#endif

namespace lumora {
namespace {

// The roads of this build. One without the Android road (the ios
// configuration) has only iOS.
#if LUMORA_ANDROID_ROAD
constexpr bool kHasAndroidRoad = true;
AdRoad& RoadOf(AdPlatform platform) {
  return platform == AdPlatform::iOS ? IosAdRoad() : AndroidAdRoad();
}
#else
constexpr bool kHasAndroidRoad = false;
AdRoad& RoadOf(AdPlatform) { return IosAdRoad(); }
#endif

// The chosen platform in the low bits, and whether a call has fixed it.
constexpr int kFixed = 0x100;
// Platform and flag share one integer so that they change in a single atomic step: iOS is 0x001
// while open and 0x101 once fixed.
std::atomic<int> gPlatform{
    static_cast<int>(kHasAndroidRoad ? AdPlatform::Android : AdPlatform::iOS)};

AdPlatform PlatformOf(int state) { return static_cast<AdPlatform>(state & ~kFixed); }

}  // namespace

std::string_view ToString(AdPlatform platform) {
  return platform == AdPlatform::iOS ? "ios" : "android";
}

// The match is exact and case-sensitive: "iOS" gives nothing.
std::optional<AdPlatform> ParseAdPlatform(std::string_view name) {
  if (name == "android") return AdPlatform::Android;
  if (name == "ios") return AdPlatform::iOS;
  return std::nullopt;
}

void SelectAdPlatform(AdPlatform platform) {
  // Tested before the state, so this build refuses Android even while the choice is open.
  if (!kHasAndroidRoad && platform == AdPlatform::Android)
    throw std::logic_error("this build has no Android road (it was configured for ios)");
  int state = gPlatform.load(std::memory_order_acquire);
  for (;;) {
    if ((state & kFixed) != 0) {
      // Choosing the fixed platform again is harmless; only a different one throws.
      if (PlatformOf(state) == platform) return;
      throw std::logic_error(std::string("the ad platform is fixed to ") +
                             std::string(ToString(PlatformOf(state))) +
                             " by the plugin's first call; choose it before that call");
    }
    // A failed exchange reloads state and the loop tests the flag again. A plain store could wipe
    // out a flag that UseAdRoad set in between.
    if (gPlatform.compare_exchange_weak(state, static_cast<int>(platform),
                                        std::memory_order_acq_rel)) {
      return;
    }
  }
}

AdPlatform SelectedAdPlatform() { return PlatformOf(gPlatform.load(std::memory_order_acquire)); }

AdRoad& UseAdRoad() {
  // Once fixed, the choice is only read: a read-modify-write on every request
  // took 3% of a readiness query's samples.
  int state = gPlatform.load(std::memory_order_acquire);
  // fetch_or returns the value before the flag was set, which already holds the platform that got
  // fixed.
  if ((state & kFixed) == 0) state = gPlatform.fetch_or(kFixed, std::memory_order_acq_rel);
  return RoadOf(PlatformOf(state));
}

void AttachAdClients(const std::shared_ptr<plexa::SceneObject>& callbackObject) {
  IosAdRoad().AttachClients(callbackObject);
  // RoadOf is used because both branches of this if are compiled outside a template, and an
  // iOS-only build declares no AndroidAdRoad.
  if constexpr (kHasAndroidRoad) RoadOf(AdPlatform::Android).AttachClients(callbackObject);
}

}  // namespace lumora

bool LMAds::InitializeSDK(const std::string& callbackObjectName, const std::string& appid,
                          const std::string& pubKey) {
  plexa::Engine::RequireMainThread("LMAds::InitializeSDK");
  plexa::Log::Info("调用InitializeSDK");
  lumora::AdRoad& road = lumora::UseAdRoad();
  // Wiring must precede the road's start, or events raised during it would miss the APIs.
  if (road.WiresBeforeStart()) {
    lumora::detail::WireRewardsApi(road);
    lumora::detail::WireInterstitialApi(road);
    lumora::detail::WireBannerApi(road);
  }
  return road.InitializeSDK(callbackObjectName, appid, pubKey);
}

void LMAds::SetAppsFlyerConversionData(const std::string& conversionData) {
  plexa::Engine::RequireMainThread("LMAds::SetAppsFlyerConversionData");
  plexa::Log::Info("调用SetAppsFlyerConversionData");
  lumora::UseAdRoad().SetAppsFlyerConversionData(conversionData);
}
