#pragma once

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

// What the plugin relies on of the native ad SDK on Android: its Java class
// names, the static methods the clients call through an instance, and the
// callback methods to which the SDK delivers payloads.

namespace AndroidSdk::Contract {

// Java classes (dotted names, "$" before a nested class).
inline constexpr char kSdkPlexaClass[] = "navo.android.LumoraSDKPlexa";
inline constexpr char kSdkClass[] = "navo.android.LumoraSDK";
inline constexpr char kAdOptionBuilderClass[] = "navo.android.base.QuendaAdOption$Builder";
inline constexpr char kComponentHolderClass[] = "navo.android.base.ComponentHolder";
inline constexpr char kRewardClass[] = "navo.android.RewardAd";
inline constexpr char kAdLoadListenerInterface[] = "navo.android.base.AdLoadListener";
inline constexpr char kAdShowListenerInterface[] = "navo.android.base.AdShowListener";
inline constexpr const char* kDataReportProviderInterface =
    "navo.report.DataReporter$DataReportProvider";
inline constexpr char kInterstitialClass[] = "navo.android.InterstitialAd";
inline constexpr char kInterLoadListenerInterface[] = "navo.android.base.InterAdLoadListener";
inline constexpr char kBannerClass[] = "navo.android.BannerAdH";
inline constexpr char kBannerListenerInterface[] = "navo.android.base.BannerAdListener";

// Static methods, called through an instance of their class.
inline constexpr char kSetPlexa[] = "setPlexa";
inline constexpr char kSetPlexaActivity[] = "setPlexaActivity";
inline constexpr char kInitSdk[] = "initSdk";
inline constexpr char kSetAppsFlyerConversionData[] = "setAppsFlyerConversionData";
inline constexpr char kLoadRewardAd[] = "loadRewardAd";
inline constexpr char kShowRewardAd[] = "showRewardAd";
inline constexpr char kIsRewardAdReady[] = "isRewardAdReady";
inline constexpr char kLoadInterstitialAd[] = "loadInterstitialAd";
inline constexpr char kShowInterstitialAd[] = "showInterstitialAd";
inline constexpr char kIsInterstitialAdReady[] = "isInterstitialAdReady";
inline constexpr char kShowBannerAd[] = "showAd";
inline constexpr char kDestroyBannerAd[] = "destroyAd";

// Keys of the callback payload.
inline constexpr char kKeyFunctionName[] = "functionName";
inline constexpr char kKeySlotId[] = "slotId";
inline constexpr char kKeyError[] = "error";
inline constexpr char kKeyIsReward[] = "isReward";

// Callback methods on the callback object.
inline constexpr char kRewardCallback[] = "AndroidRewardAdsCallBack";
inline constexpr char kInterstitialCallback[] = "AndroidInterstitialAdsCallBack";
inline constexpr char kBannerCallback[] = "AndroidBannerAdsCallBack";

}  // namespace AndroidSdk::Contract

LUMORA_API_END
