#pragma once

// Wires LMRewardsAds onto RewardAd's lists as a game's load request does: the
// request wires before its Java call, which fails in a benchmark without a
// Java VM. The benchmarks time the payload's road, not the request.

#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/platform/java/exception.h>

namespace lumora::bench {

inline void WireRewardsApi() {
  try {
    LMRewardsAds::LoadRewardAd("AdsObject", "60300");
  } catch (const plexa::java::Error&) {
  }
}

}  // namespace lumora::bench
