#include <algorithm>
#include <array>

#include <lumora/replay/contract_names.h>

namespace lumora::replay {
namespace {

// The Android SDK's static methods ("navo.android.LumoraSDKPlexa",
// "navo.android.base.ComponentHolder", "navo.android.BannerAdH") and its
// callback methods.
constexpr std::array<std::string_view, 12> kAndroidRequests = {
    "setPlexa",           "setPlexaActivity",      "initSdk",         "setAppsFlyerConversionData",
    "loadRewardAd",       "showRewardAd",          "isRewardAdReady", "loadInterstitialAd",
    "showInterstitialAd", "isInterstitialAdReady", "showAd",          "destroyAd"};
constexpr std::array<std::string_view, 3> kAndroidCallbacks = {
    "AndroidRewardAdsCallBack", "AndroidInterstitialAdsCallBack", "AndroidBannerAdsCallBack"};

// The iOS seam's functions (lumora_ios_native.h) and the iOS callback methods.
constexpr std::array<std::string_view, 10> kIosRequests = {"initSdk",
                                                           "setAppsFlyerConversionData",
                                                           "loadRewardAd",
                                                           "isRewardAdReady",
                                                           "showRewardAd",
                                                           "loadInterstitialAd",
                                                           "isInterstitialAdReady",
                                                           "showInterstitialAd",
                                                           "showBannerAd",
                                                           "destroyBannerAd"};
constexpr std::array<std::string_view, 4> kIosCallbacks = {
    "OCRewardAdsCallBack", "OCInterstitialAdsCallBack", "OCBannerAdsCallBack", "OCCallbackHandler"};

template <std::size_t N>
bool Holds(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

bool IsRoadName(std::string_view road) {
  return road == "android" || road == "ios" || road == "none";
}

bool IsRequestMethod(std::string_view road, std::string_view method) {
  if (road == "android") return Holds(kAndroidRequests, method);
  if (road == "ios") return Holds(kIosRequests, method);
  return false;
}

bool IsReadinessQuery(std::string_view method) {
  return method == "isRewardAdReady" || method == "isInterstitialAdReady";
}

bool IsCallbackMethod(std::string_view road, std::string_view method) {
  if (road == "android") return Holds(kAndroidCallbacks, method);
  if (road == "ios") return Holds(kIosCallbacks, method);
  return false;
}

bool TakesSlotId(std::string_view method) {
  return method.starts_with("load") || method.starts_with("show") || method.starts_with("is") ||
         method.starts_with("destroy");
}

}  // namespace lumora::replay
