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
 * Threads. The plugin calls every function of the table on the engine's
 * main thread: the thread that runs the game's frames (the one that called
 * plexa::Engine::BindMainThread, or made the first engine call). That need
 * not be UIKit's main thread, so:
 *
 *   - showRewardAd, showInterstitialAd, showBannerAd and destroyBannerAd
 *     present or remove views: the app hands each to the main queue
 *     (dispatch_async(dispatch_get_main_queue(), ...)) and returns;
 *   - initSdk, setAppsFlyerConversionData and the loads start their work
 *     and return; when the native SDK needs the main queue for them, the app
 *     hands them over the same way;
 *   - isRewardAdReady and isInterstitialAdReady answer at once from what the
 *     app can read on the calling thread; they never wait for the main
 *     queue (dispatch_sync to it can deadlock while UIKit waits for a frame).
 *
 * The calls come one at a time and none may wait for the outcome, which
 * arrives later as a payload. LumoraIOS_SendMessage may be called from any
 * thread, at any time, also from several threads at once and from inside a
 * function of the table: it only queues the payload, never waits for a
 * frame, and the engine hands the payload to the receivers on its main
 * thread during its next frame.
 *
 * Texts. Every text in both directions is UTF-8 ended by a NUL character.
 * Every text the plugin passes (callbackObjectName, appId, pubKey,
 * conversionData, unitId) is valid only until the function returns: the app
 * copies what it keeps, and what it hands to the main queue (an NSString
 * made with @(unitId) is such a copy; the pointer itself is not). The plugin
 * copies object, method and text before LumoraIOS_SendMessage returns, so
 * the caller may free them at once.
 *
 * Errors. No function of either side may let a C++ exception or an
 * Objective-C exception escape. The plugin's functions report bad arguments
 * through their result.
 *
 * Example: the whole table, as C or Objective-C (a .m file writes the same,
 * with its functions forwarding to the native SDK); docs/integrating.md
 * shows the Objective-C side with the main-queue hand-off.
 *
 *   #include <stdio.h>
 *
 *   #include <lumora/ios/lumora_ios_native.h>
 *
 *   static void InitSdk(void* context, const char* callbackObjectName,
 *                       const char* appId, const char* pubKey) {
 *     (void)context, (void)callbackObjectName, (void)appId, (void)pubKey;
 *   }
 *   static void SetConversionData(void* context, const char* data) {
 *     (void)context, (void)data;
 *   }
 *   static void Load(void* context, const char* unitId) {
 *     (void)context, (void)unitId;
 *   }
 *   static bool IsReady(void* context, const char* unitId) {
 *     (void)context, (void)unitId;
 *     return false;
 *   }
 *   static void Show(void* context, const char* unitId) {
 *     (void)context, (void)unitId;       // hand it to the main queue
 *   }
 *   static void ShowBanner(void* context, const char* unitId, int32_t position) {
 *     (void)context, (void)unitId, (void)position;
 *   }
 *
 *   LumoraIOSResult RegisterAds(void* bridge) {  // bridge: kept alive by the app
 *     const LumoraIOSNativeSdk sdk = {
 *         .version = LUMORA_IOS_NATIVE_SDK_VERSION,
 *         .context = bridge,
 *         .initSdk = InitSdk,
 *         .setAppsFlyerConversionData = SetConversionData,
 *         .loadRewardAd = Load,
 *         .isRewardAdReady = IsReady,
 *         .showRewardAd = Show,
 *         .loadInterstitialAd = Load,
 *         .isInterstitialAdReady = IsReady,
 *         .showInterstitialAd = Show,
 *         .showBannerAd = ShowBanner,
 *         .destroyBannerAd = Show,
 *     };                                  // every function is required
 *     return LumoraIOS_RegisterNativeSdk(&sdk);
 *   }
 *
 *   // In the native SDK's delegate, on any thread:
 *   void OnRewardClosed(const char* callbackObject, const char* unitId) {
 *     char payload[256];
 *     snprintf(payload, sizeof payload,
 *              "{\"callbackFunc\":\"AdDidClose\",\"unitIdKey\":\"%s\","
 *              "\"shouldReward\":\"true\"}", unitId);
 *     LumoraIOS_SendMessage(callbackObject, "OCRewardAdsCallBack", payload);
 *   }
 *
 * (End of example.)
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
 * Any thread, any time (see Threads above); the three texts are copied
 * before it returns. Refuses null pointers.
 */
LUMORA_IOS_API LumoraIOSResult LumoraIOS_SendMessage(const char* object, const char* method,
                                                     const char* text);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* LUMORA_IOS_NATIVE_H */
