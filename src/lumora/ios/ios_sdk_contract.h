#pragma once

// What the plugin relies on of the iOS native ad SDK's callbacks: the keys of
// its payload, its event names, and the methods of the callback object to
// which it delivers them. The calls the plugin makes are the C table in
// lumora_ios_native.h.

namespace IOSSdk::Contract {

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

}  // namespace IOSSdk::Contract
