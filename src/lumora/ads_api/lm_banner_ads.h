/*
 * Declares the static surface a game uses for banners: two requests that name an ad unit, four
 * events to subscribe to, and four callbacks that mirror those events. No instance is involved, so
 * one set of events serves all banner units.
 */
#pragma once

// LMBannerAds: the game-facing banner API. Showing loads the banner and
// places it at the top (1) or the bottom (2); destroying removes it.

#include <cstdint>
#include <string>

#include <lumora/platform/events/api.h>
#include <lumora/platform/events/event.h>

LUMORA_API_BEGIN

class LMBannerAds {
 public:
  using LMBannerAdsLoadSuccess = plexa::Handler<void(const std::string& unitId)>;
  using LMBannerAdsLoadError =
      plexa::Handler<void(const std::string& unitId, const std::string& errMsg)>;
  using LMBannerAdsDidClose = plexa::Handler<void(const std::string& unitId)>;
  using LMBannerAdsDidClicked = plexa::Handler<void(const std::string& unitId)>;

  // Being static, the list is shared by all units; a handler tells them apart by the unitId it
  // receives.
  static plexa::Event<void(const std::string&), LMBannerAds> onLoadSuccessHandler;
  static plexa::Event<void(const std::string&, const std::string&), LMBannerAds> onLoadErrorHandler;
  static plexa::Event<void(const std::string&), LMBannerAds> onCloseHandler;
  static plexa::Event<void(const std::string&), LMBannerAds> onClickedHandler;

  static void ShowAd(const std::string& callbackObjectName, const std::string& unitId,
                     std::int32_t postion);
  static void DestroyAd(const std::string& callbackObjectName, const std::string& unitId);

  // The parameters match the handler types above one for one, so a change to either has to be made
  // in both.
  static void bannerLoadSuccess(const std::string& unitId);
  static void bannerLoadError(const std::string& unitId, const std::string& errMsg);
  static void bannerAdClose(const std::string& unitId);
  static void bannerAdClicked(const std::string& unitId);
};

LUMORA_API_END
