#ifndef LUMORA_IOS_NATIVE_H
#define LUMORA_IOS_NATIVE_H

/*
 * The seam between the plugin and the iOS native ad SDK.
 *
 * On a device the app's Objective-C side implements the SDK's half: it fills a
 * LumoraIOSNativeSdk with functions that forward to the native SDK and hands
 * it over once at start-up with LumoraIOS_RegisterNativeSdk, before the game
 * makes its first ad call. When the native SDK has something to report, the
 * Objective-C side delivers the callback payload with LumoraIOS_SendMessage to
 * the callback object that initSdk named:
 *
 *   rewarded videos  method "OCRewardAdsCallBack"
 *   interstitials    method "OCInterstitialAdsCallBack"
 *   banners          method "OCBannerAdsCallBack"
 *
 * A payload is the text of one JSON object with the keys "callbackFunc" (the
 * event: "AdLoadSuccess", "AdLoadError", "AdDidOpen", "AdDidClose",
 * "DidClickAds", "AdFailedToOpen"), "unitIdKey" (the unit id), "errorMsg"
 * (the error of a failed load or open) and, for a closed rewarded video,
 * "shouldReward" ("true" when the reward is earned), for example
 *
 *   {"callbackFunc":"AdDidClose","unitIdKey":"60300","shouldReward":"true"}
 *
 * Texts. Every text in both directions is UTF-8 ended by a NUL character. A
 * pointer the plugin passes is valid only for the duration of the call: the
 * SDK copies what it keeps. The plugin copies what it receives before
 * LumoraIOS_SendMessage returns.
 *
 * Threads. The plugin calls the SDK's functions on the engine's main thread,
 * one at a time; they must return without waiting for the outcome, which is
 * reported later as a payload. LumoraIOS_SendMessage may be called on any
 * thread: it only queues the payload, and the engine hands it to the
 * receivers on its main thread during the next frame.
 *
 * Errors. No function of either side may let a C++ exception or an
 * Objective-C exception escape. The plugin's functions report bad arguments
 * through their result.
 *
 * Example (Objective-C):
 *
 *   static void LoadReward(void* context, const char* unitId) {
 *     [(__bridge AdBridge*)context loadRewardAd:@(unitId)];
 *   }
 *   ...
 *   LumoraIOSNativeSdk sdk = {LUMORA_IOS_NATIVE_SDK_VERSION};
 *   sdk.context = (__bridge void*)bridge;   // kept alive by the app
 *   sdk.loadRewardAd = LoadReward;
 *   ...                                      // every function is required
 *   LumoraIOS_RegisterNativeSdk(&sdk);
 *
 *   // in the SDK's delegate:
 *   LumoraIOS_SendMessage(callbackObject.UTF8String, "OCRewardAdsCallBack",
 *                         payload.UTF8String);
 */

#include <stdbool.h>
#include <stdint.h>

#if defined(__GNUC__) || defined(__clang__)
#define LUMORA_IOS_API __attribute__((visibility("default")))
#else
#define LUMORA_IOS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The layout version of LumoraIOSNativeSdk this header describes. */
#define LUMORA_IOS_NATIVE_SDK_VERSION 1u

/*
 * The native SDK's half of the seam. The plugin makes, for each game call,
 * the call below with the same arguments as the Android road:
 *
 *   LMAds.InitializeSDK                  initSdk(callbackObjectName, appId, pubKey)
 *   LMAds.SetAppsFlyerConversionData     setAppsFlyerConversionData(conversionData)
 *   LMRewardsAds.LoadRewardAd            loadRewardAd(unitId)
 *   LMRewardsAds.IsAdReady               isRewardAdReady(unitId)
 *   LMRewardsAds.PlayRewardAd            showRewardAd(unitId)
 *   LMInterstitialAds.LoadAd             loadInterstitialAd(unitId)
 *   LMInterstitialAds.IsAdReady          isInterstitialAdReady(unitId)
 *   LMInterstitialAds.ShowAd             showInterstitialAd(unitId)
 *   LMBannerAds.ShowAd                   showBannerAd(unitId, position)  1 top, 2 bottom
 *   LMBannerAds.DestroyAd                destroyBannerAd(unitId)
 *
 * pubKey is the publisher key, a secret: the SDK must not log or show it.
 * The is-ready functions answer at once whether an ad of the unit id can be
 * shown now. The position is handed on unchanged, whatever its value.
 */
typedef struct LumoraIOSNativeSdk {
  uint32_t version; /* LUMORA_IOS_NATIVE_SDK_VERSION */
  void* context;    /* handed back as the first argument of every function */

  void (*initSdk)(void* context, const char* callbackObjectName, const char* appId,
                  const char* pubKey);
  void (*setAppsFlyerConversionData)(void* context, const char* conversionData);

  void (*loadRewardAd)(void* context, const char* unitId);
  bool (*isRewardAdReady)(void* context, const char* unitId);
  void (*showRewardAd)(void* context, const char* unitId);

  void (*loadInterstitialAd)(void* context, const char* unitId);
  bool (*isInterstitialAdReady)(void* context, const char* unitId);
  void (*showInterstitialAd)(void* context, const char* unitId);

  void (*showBannerAd)(void* context, const char* unitId, int32_t position);
  void (*destroyBannerAd)(void* context, const char* unitId);
} LumoraIOSNativeSdk;

typedef enum LumoraIOSResult {
  LUMORA_IOS_OK = 0,
  /* A null pointer, a function missing from the table, an unknown version. */
  LUMORA_IOS_INVALID_ARGUMENT = 1,
  /* The plugin could not take the call (out of memory); nothing changed. */
  LUMORA_IOS_FAILED = 2
} LumoraIOSResult;

/*
 * Makes `sdk` the native SDK that the plugin calls in the iOS configuration.
 * The table is copied; `sdk->context` must stay valid for as long as the
 * table is registered. A later registration replaces the earlier one, and a
 * null `sdk` removes it: game calls then fail in the plugin with a clear
 * error. A table whose version differs from LUMORA_IOS_NATIVE_SDK_VERSION or
 * that lacks a function is refused and the registration stays as it was.
 */
LUMORA_IOS_API LumoraIOSResult LumoraIOS_RegisterNativeSdk(const LumoraIOSNativeSdk* sdk);

/*
 * Delivers `text` to the method `method` of the components of the scene
 * object named `object`, on the engine's main thread during its next frame.
 * Any thread. Refuses null pointers.
 */
LUMORA_IOS_API LumoraIOSResult LumoraIOS_SendMessage(const char* object, const char* method,
                                                     const char* text);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* LUMORA_IOS_NATIVE_H */
