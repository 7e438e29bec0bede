/*
 * Settles which ad platform the plugin talks to and starts the native SDK on it. The platform and
 * its fixed bit share one atomic: SelectAdPlatform may replace the platform while the bit is
 * clear, and detail::UseAdPlatform sets the bit as it reads. Both LMAds calls go through
 * UseAdPlatform, so the choice has to come before them.
 */
#include <atomic>
#include <stdexcept>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/ads_api/lm_banner_ads.h>
#include <lumora/ads_api/lm_interstitial_ads.h>
#include <lumora/ads_api/lm_rewards_ads.h>
#if LUMORA_ANDROID_ROAD
#include <lumora/ads_api/lumora_sdk.h>
#endif
#include <lumora/ios/ios_native_sdk.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>

namespace lumora {
namespace {

// The chosen platform in the low bits, and whether a call has fixed it. A
// build without the Android road (the ios configuration) has only iOS.
constexpr int kFixed = 0x100;
#if LUMORA_ANDROID_ROAD
std::atomic<int> gPlatform{static_cast<int>(AdPlatform::Android)};
#else
std::atomic<int> gPlatform{static_cast<int>(AdPlatform::iOS)};
#endif

// Clears the fixed bit before the cast, which works only while the AdPlatform values stay clear of
// 0x100.
AdPlatform PlatformOf(int state) { return static_cast<AdPlatform>(state & ~kFixed); }

}  // namespace

std::string_view ToString(AdPlatform platform) {
  return platform == AdPlatform::iOS ? "ios" : "android";
}

std::optional<AdPlatform> ParseAdPlatform(std::string_view name) {
  if (name == "android") return AdPlatform::Android;
  if (name == "ios") return AdPlatform::iOS;
  return std::nullopt;
}

void SelectAdPlatform(AdPlatform platform) {
#if !LUMORA_ANDROID_ROAD
  if (platform == AdPlatform::Android)
    throw std::logic_error("this build has no Android road (it was configured for ios)");
#endif
  int state = gPlatform.load(std::memory_order_acquire);
  for (;;) {
    if ((state & kFixed) != 0) {
      // Once fixed, asking again for the same platform is accepted and changes nothing; another
      // one throws.
      if (PlatformOf(state) == platform) return;
      throw std::logic_error(std::string("the ad platform is fixed to ") +
                             std::string(ToString(PlatformOf(state))) +
                             " by the plugin's first call; choose it before that call");
    }
    // Stores the platform without the fixed bit, so a later choice can still replace it. A failed
    // exchange reloads state and the loop tests the bit again; a plain store could wipe out a bit
    // that UseAdPlatform had just set.
    if (gPlatform.compare_exchange_weak(state, static_cast<int>(platform),
                                        std::memory_order_acq_rel)) {
      return;
    }
  }
}

AdPlatform SelectedAdPlatform() { return PlatformOf(gPlatform.load(std::memory_order_acquire)); }

AdPlatform detail::UseAdPlatform() {
  // fetch_or returns the value from before the bit went in, but the platform bits are the same
  // either way. Repeated calls change nothing more.
  return PlatformOf(gPlatform.fetch_or(kFixed, std::memory_order_acq_rel));
}

}  // namespace lumora

bool LMAds::InitializeSDK(const std::string& callbackObjectName, const std::string& appid,
                          const std::string& pubKey) {
  plexa::Engine::RequireMainThread("LMAds::InitializeSDK");
  plexa::Log::Info("调用InitializeSDK");
  if (lumora::detail::UseAdPlatform() == lumora::AdPlatform::iOS) {
    // The SDK reports only after its initialisation; wired before it, the
    // APIs hear every event, whichever request comes first.
    LMRewardsAds::setIOSDelegate();
    LMInterstitialAds::setIOSDelegate();
    LMBannerAds::setIOSDelegate();
    IOSSdk::NativeSdk::InitSdk(callbackObjectName, appid, pubKey);
    return true;
  }
#if LUMORA_ANDROID_ROAD
  // The Android handlers are not wired here but by the load and show requests themselves.
  return LumoraSdk::init(callbackObjectName, appid, pubKey);
#else
  return false;
#endif
}

void LMAds::SetAppsFlyerConversionData(const std::string& conversionData) {
  plexa::Engine::RequireMainThread("LMAds::SetAppsFlyerConversionData");
  plexa::Log::Info("调用SetAppsFlyerConversionData");
  if (lumora::detail::UseAdPlatform() == lumora::AdPlatform::iOS) {
    IOSSdk::NativeSdk::SetAppsFlyerConversionData(conversionData);
    return;
  }
#if LUMORA_ANDROID_ROAD
  LumoraSdk::setAppsFlyerConversionData(conversionData);
#endif
}
