#pragma once

// Each API's wiring onto the lists of a road's client for its format, in the
// API's own file: for every event, in a fixed order, the API's removal
// object is taken out of the client's list and its addition object appended
// (delegate_wiring.h), so that each list holds one entry of the API's
// callback, as its last. The requests wire before they reach the road;
// LMAds::InitializeSDK wires all three first on a road that asks for it.

#include <lumora/road/ad_road.h>

namespace lumora::detail {

void WireRewardsApi(const AdRoad& road);       // lm_rewards_ads.cpp
void WireInterstitialApi(const AdRoad& road);  // lm_interstitial_ads.cpp
void WireBannerApi(const AdRoad& road);        // lm_banner_ads.cpp

}  // namespace lumora::detail
