/*
 * Start subscribes before it requests the load, Frame turns readiness into a single show, and
 * OnClose stores the result that ends the flow.
 */
#include "reward_flow.h"

#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/sdk_tools/ads_manager.h>

RewardFlow::RewardFlow(std::string slotId) : slotId_(std::move(slotId)) {}

void RewardFlow::Start() {
  // The handler captures this, so the flow must stay at its address while subscribed.
  closed_ =
      LMRewardsAds::onCloseHandler.Subscribe(plexa::Handler<void(const std::string&, bool)>::Of(
          [this](const std::string& slotId, bool shouldReward) { OnClose(slotId, shouldReward); }));
  auto ads = SdkTools::AdsManager::Instance();
  ads->Init();
  ads->LoadRewardAds(slotId_);
}

void RewardFlow::Frame() {
  auto ads = SdkTools::AdsManager::Instance();
  if (!shown_ && ads->IsRewardReady(slotId_)) {
    shown_ = true;
    ads->ShowRewardAds(slotId_);
  }
}

void RewardFlow::OnClose(const std::string& slotId, bool shouldReward) {
  if (slotId != slotId_) return;
  done_ = true;
  rewarded_ = shouldReward;
}
