#pragma once

// LMRewardsAds: the game-facing rewarded-video API. Before each load and play
// it re-wires its callbacks onto the lists that the chosen road
// (road/ad_road.h) shows it of its client (RewardAd or LMRewardAdsClient_iOS),
// then hands the request to the road; the callbacks log and raise the API's
// lists.

#include <string>

#include <lumora/platform/events/api.h>
#include <lumora/platform/events/event.h>

LUMORA_API_BEGIN

class LMRewardsAds {
 public:
  using LMRewardAdsLoadSuccess = plexa::Handler<void(const std::string& unitId)>;
  using LMRewardAdsLoadError =
      plexa::Handler<void(const std::string& unitId, const std::string& errMsg)>;
  using LMRewardAdsDidShow = plexa::Handler<void(const std::string& unitId)>;
  using LMRewardAdsDidClose = plexa::Handler<void(const std::string& unitId, bool shouldReward)>;
  using LMRewardAdsFailedToShow =
      plexa::Handler<void(const std::string& unitId, const std::string& errMsg)>;

  static plexa::Event<void(const std::string&), LMRewardsAds> onLoadSuccessHandler;
  static plexa::Event<void(const std::string&, const std::string&), LMRewardsAds>
      onLoadErrorHandler;
  static plexa::Event<void(const std::string&), LMRewardsAds> onShowHandler;
  static plexa::Event<void(const std::string&, bool), LMRewardsAds> onCloseHandler;
  static plexa::Event<void(const std::string&, const std::string&), LMRewardsAds>
      onShowErrorHandler;

  // callbackObjectName is accepted and not used.
  static void LoadRewardAd(const std::string& callbackObjectName, const std::string& unitId);
  static void PlayRewardAd(const std::string& callbackObjectName, const std::string& unitId);
  static bool IsAdReady(const std::string& callbackObjectName, const std::string& unitId);

  // API callbacks, registered on the client's lists.
  static void rewardLoadSuccess(const std::string& unitId);
  static void rewardLoadError(const std::string& unitId, const std::string& errMsg);
  static void rewardOnShow(const std::string& unitId);
  static void rewardOnClose(const std::string& unitId, bool shouldReward);
  static void rewardOnShowError(const std::string& unitId, const std::string& errMsg);
};

LUMORA_API_END
