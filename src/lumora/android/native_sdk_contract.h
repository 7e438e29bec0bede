#pragma once

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

// What the plugin relies on of the native ad SDK on Android: its Java class
// names, the static methods the clients call through an instance, each with
// its signature as a device SDK declares it, and the callback methods to
// which the SDK delivers payloads. Resolve checks every method at once when
// the Android road starts.

#include <cstdint>
#include <string>

#include <lumora/platform/java/method.h>
#include <lumora/platform/java/signature.h>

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

// The parameter types that are classes of the device.
using Activity = plexa::java::Typed<"android.app.Activity">;
using BannerAdListener = plexa::java::Typed<kBannerListenerInterface>;

// Static methods, called through an instance of their class.
template <class Signature>
using Static = plexa::java::StaticMethodDeclaration<Signature>;
inline constexpr Static<void(bool)> kSetPlexa{kComponentHolderClass, "setPlexa"};
inline constexpr Static<void(Activity)> kSetPlexaActivity{kComponentHolderClass,
                                                          "setPlexaActivity"};
inline constexpr Static<void(std::string, Activity, std::string, std::string)> kInitSdk{
    kSdkPlexaClass, "initSdk"};
inline constexpr Static<void(std::string)> kSetAppsFlyerConversionData{
    kSdkPlexaClass, "setAppsFlyerConversionData"};
inline constexpr Static<void(std::string)> kLoadRewardAd{kSdkPlexaClass, "loadRewardAd"};
inline constexpr Static<void(std::string)> kShowRewardAd{kSdkPlexaClass, "showRewardAd"};
inline constexpr Static<bool(std::string)> kIsRewardAdReady{kSdkPlexaClass, "isRewardAdReady"};
inline constexpr Static<void(std::string)> kLoadInterstitialAd{kSdkPlexaClass,
                                                               "loadInterstitialAd"};
inline constexpr Static<void(std::string)> kShowInterstitialAd{kSdkPlexaClass,
                                                               "showInterstitialAd"};
inline constexpr Static<bool(std::string)> kIsInterstitialAdReady{kSdkPlexaClass,
                                                                  "isInterstitialAdReady"};
inline constexpr Static<void(std::string, std::int32_t, BannerAdListener)> kShowBannerAd{
    kBannerClass, "showAd"};
inline constexpr Static<void(std::string)> kDestroyBannerAd{kBannerClass, "destroyAd"};

// Every method above.
inline constexpr plexa::java::DeclaredMethod kMethods[] = {
    kSetPlexa,           kSetPlexaActivity,      kInitSdk,         kSetAppsFlyerConversionData,
    kLoadRewardAd,       kShowRewardAd,          kIsRewardAdReady, kLoadInterstitialAd,
    kShowInterstitialAd, kIsInterstitialAdReady, kShowBannerAd,    kDestroyBannerAd};

// Resolves every method of kMethods; throws plexa::java::Error naming each
// one the SDK lacks or declares otherwise, with its expected signature.
inline void Resolve() { plexa::java::ResolveAll(kMethods, "the native ad SDK"); }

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
