/*
 * Declares the interstitial requests, the events a game subscribes to, and the callbacks that link
 * the client's lists to those events. Loading and showing are separate requests, with IsAdReady to
 * ask in between; their outcome arrives through the events and not as a return value.
 */
#pragma once

// LMInterstitialAds: the game-facing interstitial API, built like LMRewardsAds.

#include <string>

#include <lumora/platform/events/api.h>
#include <lumora/platform/events/event.h>

LUMORA_API_BEGIN

class LMInterstitialAds {
 public:
  using LMInterAdsLoadSuccess = plexa::Handler<void(const std::string& unitId)>;
  using LMInterAdsLoadError =
      plexa::Handler<void(const std::string& unitId, const std::string& errMsg)>;
  using LMInterAdsDidClose = plexa::Handler<void(const std::string& unitId)>;
  using LMInterAdsDidClicked = plexa::Handler<void(const std::string& unitId)>;

  static plexa::Event<void(const std::string&), LMInterstitialAds> onLoadSuccessHandler;
  static plexa::Event<void(const std::string&, const std::string&), LMInterstitialAds>
      onLoadErrorHandler;
  static plexa::Event<void(const std::string&), LMInterstitialAds> onCloseHandler;
  static plexa::Event<void(const std::string&), LMInterstitialAds> onClickedHandler;

  // The definitions leave callbackObjectName unnamed, so its value has no effect; unitId alone
  // selects the ad.
  static void LoadAd(const std::string& callbackObjectName, const std::string& unitId);
  static void ShowAd(const std::string& callbackObjectName, const std::string& unitId);
  static bool IsAdReady(const std::string& callbackObjectName, const std::string& unitId);

  // Public because WireInterstitialApi, a function outside the class, takes their addresses to
  // register them.
  static void interLoadSuccess(const std::string& unitId);
  static void interLoadError(const std::string& unitId, const std::string& errMsg);
  static void interAdClose(const std::string& unitId);
  static void interAdClicked(const std::string& unitId);
};

LUMORA_API_END
