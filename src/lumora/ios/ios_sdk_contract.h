#pragma once

// What the plugin relies on of the iOS native ad SDK's callbacks: the keys of
// its payload, its event names, and the methods of the callback object to
// which it delivers them. The calls the plugin makes are the C table in
// lumora_ios_native.h; their names here are how a request is known to the
// tap (a recording names them).

namespace IOSSdk::Contract {

// The requests, by the names of lumora_ios_native.h's functions.
inline constexpr const char* kInitSdk = "initSdk";
inline constexpr const char* kSetAppsFlyerConversionData = "setAppsFlyerConversionData";
inline constexpr const char* kLoadRewardAd = "loadRewardAd";
inline constexpr const char* kIsRewardAdReady = "isRewardAdReady";
inline constexpr const char* kShowRewardAd = "showRewardAd";
inline constexpr const char* kLoadInterstitialAd = "loadInterstitialAd";
inline constexpr const char* kIsInterstitialAdReady = "isInterstitialAdReady";
inline constexpr const char* kShowInterstitialAd = "showInterstitialAd";
inline constexpr const char* kShowBannerAd = "showBannerAd";
inline constexpr const char* kDestroyBannerAd = "destroyBannerAd";
inline constexpr const char* kRequests[] = {kInitSdk,
                                            kSetAppsFlyerConversionData,
                                            kLoadRewardAd,
                                            kIsRewardAdReady,
                                            kShowRewardAd,
                                            kLoadInterstitialAd,
                                            kIsInterstitialAdReady,
                                            kShowInterstitialAd,
                                            kShowBannerAd,
                                            kDestroyBannerAd};

// Keys of the callback payload.
inline constexpr const char* kKeyCallbackFunc = "callbackFunc";
inline constexpr const char* kKeyUnitId = "unitIdKey";
inline constexpr const char* kKeyErrorMsg = "errorMsg";
inline constexpr const char* kKeyShouldReward = "shouldReward";

// Event names under "callbackFunc".
inline constexpr const char* kAdLoadSuccess = "AdLoadSuccess";
inline constexpr const char* kAdLoadError = "AdLoadError";
inline constexpr const char* kAdDidOpen = "AdDidOpen";
inline constexpr const char* kAdDidClose = "AdDidClose";
inline constexpr const char* kDidClickAds = "DidClickAds";
inline constexpr const char* kAdFailedToOpen = "AdFailedToOpen";

// Callback methods on the callback object.
inline constexpr const char* kRewardCallback = "OCRewardAdsCallBack";
inline constexpr const char* kInterstitialCallback = "OCInterstitialAdsCallBack";
inline constexpr const char* kBannerCallback = "OCBannerAdsCallBack";
inline constexpr const char* kGenericCallback = "OCCallbackHandler";
inline constexpr const char* kCallbacks[] = {kRewardCallback, kInterstitialCallback,
                                             kBannerCallback, kGenericCallback};

}  // namespace IOSSdk::Contract
