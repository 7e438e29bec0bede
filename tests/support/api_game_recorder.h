#pragma once

// A stand-in game for suites of the ad APIs: handlers on the APIs' class-wide
// lists that write down, as one text per event, what they receive (see
// list_recorder.h): "loadError 1 e1", "close 60300 true". Header-only, so
// that the test support library links the engine only; a suite that
// includes it links the ad APIs itself.

#include <string>
#include <utility>
#include <vector>

#include <lumora/ads_api/lm_banner_ads.h>
#include <lumora/ads_api/lm_interstitial_ads.h>
#include <lumora/ads_api/lm_rewards_ads.h>

#include "list_recorder.h"

namespace lumora::testing {

// The words a suite's texts use where suites differ.
struct GameTexts {
  // A rewarded close's flag.
  std::string rewarded = "true";
  std::string notRewarded = "false";
  // The label of the interstitial API's load-error list.
  std::string interLoadError = "inter loadError";
};

namespace detail {

template <class List>
void Record(List& list, ListRecorder& game, std::string label, const GameTexts& texts) {
  game.Record(list, std::move(label), {texts.rewarded, texts.notRewarded});
}

}  // namespace detail

// Every list of the rewarded-video API: "load", "loadError", "show", "close",
// "showError".
inline void RecordRewardEvents(ListRecorder& game, const GameTexts& texts = {}) {
  detail::Record(LMRewardsAds::onLoadSuccessHandler, game, "load", texts);
  detail::Record(LMRewardsAds::onLoadErrorHandler, game, "loadError", texts);
  detail::Record(LMRewardsAds::onShowHandler, game, "show", texts);
  detail::Record(LMRewardsAds::onCloseHandler, game, "close", texts);
  detail::Record(LMRewardsAds::onShowErrorHandler, game, "showError", texts);
}

// Every list of the interstitial API: "inter load", the load-error label,
// "inter close", "inter click".
inline void RecordInterstitialEvents(ListRecorder& game, const GameTexts& texts = {}) {
  detail::Record(LMInterstitialAds::onLoadSuccessHandler, game, "inter load", texts);
  detail::Record(LMInterstitialAds::onLoadErrorHandler, game, texts.interLoadError, texts);
  detail::Record(LMInterstitialAds::onCloseHandler, game, "inter close", texts);
  detail::Record(LMInterstitialAds::onClickedHandler, game, "inter click", texts);
}

// Every list of the banner API: "banner load", "banner loadError",
// "banner close", "banner click".
inline void RecordBannerEvents(ListRecorder& game, const GameTexts& texts = {}) {
  detail::Record(LMBannerAds::onLoadSuccessHandler, game, "banner load", texts);
  detail::Record(LMBannerAds::onLoadErrorHandler, game, "banner loadError", texts);
  detail::Record(LMBannerAds::onCloseHandler, game, "banner close", texts);
  detail::Record(LMBannerAds::onClickedHandler, game, "banner click", texts);
}

// Every list of the three APIs, in the order above.
inline void RecordApiEvents(ListRecorder& game, const GameTexts& texts = {}) {
  RecordRewardEvents(game, texts);
  RecordInterstitialEvents(game, texts);
  RecordBannerEvents(game, texts);
}

}  // namespace lumora::testing
