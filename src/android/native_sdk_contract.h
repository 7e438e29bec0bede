#pragma once

// What the plugin relies on of the native ad SDK on Android: its Java class
// names, the static methods the clients call through an instance, and the
// callback methods to which the SDK delivers payloads.

namespace AndroidSdk::Contract {

// Java classes (dotted names, "$" before a nested class).
inline constexpr const char* kSdkPlexaClass = "navo.android.LumoraSDKPlexa";
inline constexpr const char* kSdkClass = "navo.android.LumoraSDK";
inline constexpr const char* kAdOptionBuilderClass = "navo.android.base.QuendaAdOption$Builder";
inline constexpr const char* kComponentHolderClass = "navo.android.base.ComponentHolder";
inline constexpr const char* kRewardClass = "navo.android.RewardAd";
inline constexpr const char* kAdLoadListenerInterface = "navo.android.base.AdLoadListener";
inline constexpr const char* kAdShowListenerInterface = "navo.android.base.AdShowListener";
inline constexpr const char* kDataReportProviderInterface =
    "navo.report.DataReporter$DataReportProvider";
inline constexpr const char* kInterstitialClass = "navo.android.InterstitialAd";
inline constexpr const char* kInterLoadListenerInterface = "navo.android.base.InterAdLoadListener";
inline constexpr const char* kBannerClass = "navo.android.BannerAdH";
inline constexpr const char* kBannerListenerInterface = "navo.android.base.BannerAdListener";

// Static methods, called through an instance of their class.
inline constexpr const char* kSetPlexa = "setPlexa";
inline constexpr const char* kSetPlexaActivity = "setPlexaActivity";
inline constexpr const char* kInitSdk = "initSdk";
inline constexpr const char* kSetAppsFlyerConversionData = "setAppsFlyerConversionData";
inline constexpr const char* kLoadRewardAd = "loadRewardAd";
inline constexpr const char* kShowRewardAd = "showRewardAd";
inline constexpr const char* kIsRewardAdReady = "isRewardAdReady";
inline constexpr const char* kLoadInterstitialAd = "loadInterstitialAd";
inline constexpr const char* kShowInterstitialAd = "showInterstitialAd";
inline constexpr const char* kIsInterstitialAdReady = "isInterstitialAdReady";
inline constexpr const char* kShowBannerAd = "showAd";
inline constexpr const char* kDestroyBannerAd = "destroyAd";

// Keys of the callback payload.
inline constexpr const char* kKeyFunctionName = "functionName";
inline constexpr const char* kKeySlotId = "slotId";
inline constexpr const char* kKeyError = "error";
inline constexpr const char* kKeyIsReward = "isReward";

// Callback methods on the callback object.
inline constexpr const char* kRewardCallback = "AndroidRewardAdsCallBack";
inline constexpr const char* kInterstitialCallback = "AndroidInterstitialAdsCallBack";
inline constexpr const char* kBannerCallback = "AndroidBannerAdsCallBack";

}  // namespace AndroidSdk::Contract
