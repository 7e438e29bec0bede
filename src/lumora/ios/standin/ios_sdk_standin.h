#pragma once

// A desktop stand-in of the iOS native ad SDK. Install() registers it through
// LumoraIOS_RegisterNativeSdk (lumora_ios_native.h); from then on it behaves
// like a small ad network:
//
//  - Nothing is loaded, shown or sent before initSdk: loads and shows before
//    it are recorded and ignored, and is-ready answers false. After it, every
//    payload goes to the callback object of the latest initSdk.
//  - Every outcome is reported from the stand-in's own thread, never from the
//    caller's, in the order scheduled, as an iOS payload delivered with
//    LumoraIOS_SendMessage:
//      rewarded     "OCRewardAdsCallBack"
//      interstitial "OCInterstitialAdsCallBack"
//      banner       "OCBannerAdsCallBack"
//    Keys in this order, only those that apply:
//      {"callbackFunc":"F","unitIdKey":"U","errorMsg":"E","shouldReward":"true"}
//  - Load: after the latency (default 200 ms) the unit is ready and
//    "AdLoadSuccess" is sent, or the load failed and "AdLoadError" carries
//    the error. The outcome is drawn when the request arrives (scripted
//    failures first, then the fill rate). A load of a unit that is still
//    loading joins it (one report); a load of a unit that is ready keeps the
//    ad and reports "AdLoadSuccess" again at once.
//  - Show of a ready ad consumes it: rewarded "AdDidOpen", then after the
//    show duration (default 100 ms) "AdDidClose" with "shouldReward" "true"
//    or "false" as the reward rate draws; interstitial, after the show
//    duration, "AdDidClose" (the interstitial receiver knows no opening).
//    With SetClickOnShow(true) a "DidClickAds" comes before the close. A show
//    of an ad that is not ready reports "AdFailedToOpen" with "ad not ready".
//    One full-screen ad is on screen at a time: a show asked before the close
//    of the one on screen reports "AdFailedToOpen" with "another ad is
//    showing" and keeps its ad ready, so every open has its close.
//  - Banner show: after the latency "AdLoadSuccess", or "AdLoadError" with
//    the error. A second show of the same unit replaces the first silently.
//    Destroy of a unit with a banner (shown or loading) drops a pending load
//    and reports "AdDidClose"; without a banner it reports nothing.
//
// The publisher key is never stored or recorded in clear: only its redacted
// form (Recorder::Redacted). The stand-in logs and prints nothing. Rewarded
// and interstitial ads of the same unit id are separate ads.
//
// Every function here is thread-safe. For a deterministic test:
// SetLatency(0ms) and SetShowDuration(0ms), make the request, AwaitIdle, then
// step the engine's frame so the queued payloads are delivered.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace IOSSdk::Standin {

// Registers the stand-in as the iOS native ad SDK (again, if something else
// was registered meanwhile) and starts its thread on first use.
void Install();

enum class BannerState { None, Loading, Shown };

// Settings apply to requests that arrive afterwards.
class Network {
 public:
  Network() = delete;

  // Defaults (latency 200 ms, show 100 ms, fill 1, reward 1, seed 1, errors
  // "no fill" and "ad not ready", no clicks); forgets initSdk, ads, banners,
  // scripts and the recorder, and cancels pending work.
  static void Reset();

  static void SetLatency(std::chrono::milliseconds latency);
  static void SetShowDuration(std::chrono::milliseconds duration);
  // Probabilities, clamped to [0, 1].
  static void SetFillRate(double rate);
  static void SetRewardRate(double rate);
  // Seeds the fill and reward draws.
  static void SetSeed(std::uint32_t seed);
  static void SetLoadError(std::string error);
  static void SetNotReadyError(std::string error);

  // The next load (any format, banners too) fails with `error`; calls queue up.
  static void NextLoadFails(std::string error);
  // Loads of the unit never complete: no payload, never ready, no pending work.
  static void NeverReady(std::string unitId);
  // Shows of the unit's ready ad fail with `error` (the ad is consumed).
  static void FailShowOf(std::string unitId, std::string error);
  // Drops the unit's ready ads silently; whether there was one.
  static bool Expire(const std::string& unitId);
  static void SetClickOnShow(bool click);
  // The user clicks the unit's shown banner: "DidClickAds". Whether one was shown.
  static bool ClickBanner(const std::string& unitId);

  static BannerState BannerStateOf(const std::string& unitId);
  static std::optional<std::int32_t> BannerPosition(const std::string& unitId);

  // Waits until no work is pending (every scheduled report sent).
  static bool AwaitIdle(std::chrono::milliseconds timeout);
  static std::size_t Pending();

  // What the SDK was told; the key only as Recorder::Redacted writes it.
  static std::optional<std::string> CallbackObject();
  static std::string AppId();
  static std::string PublisherKeyRedacted();
  static std::optional<std::string> ConversionData();

  // Deliveries that LumoraIOS_SendMessage refused.
  static std::size_t SendFailures();
};

// What reached the stand-in from the plugin, and what it sent back.
//   calls:   initSdk(AdsObject, 3234, <redacted:32 chars h=1a2b3c4d>)
//            loadRewardAd(60300)
//            isRewardAdReady(60300) -> false
//            showBannerAd(60300, 2)
//   reports: SendMessage(AdsObject, OCRewardAdsCallBack, {"callbackFunc":...})
// Texts appear as they are, except control characters, written \n, \r, \t
// or \u00XX, so that each call is one line.
class Recorder {
 public:
  Recorder() = delete;

  static std::vector<std::string> Calls();
  static std::vector<std::string> Reports();
  // Waits until at least `count` reports exist.
  static bool AwaitReports(std::size_t count, std::chrono::milliseconds timeout);
  // How a key is written: its length in characters and its 32-bit FNV-1a
  // hash in hex, e.g. "<redacted:32 chars h=1a2b3c4d>".
  static std::string Redacted(std::string_view key);
  // Forgets calls and reports.
  static void Clear();
};

}  // namespace IOSSdk::Standin
