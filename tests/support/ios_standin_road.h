#pragma once

// The start of a suite on the iOS road: the plugin takes it, the desktop
// stand-in of the iOS native SDK is registered, and its network is reset to
// answer at once (no load latency, no show duration). Header-only, so that
// the test support library links the engine only; a suite that includes it
// links the ad APIs and the stand-in.

#include <chrono>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/ios/standin/ios_sdk_standin.h>

namespace lumora::testing {

inline void UseIosStandinRoad() {
  using IOSSdk::Standin::Network;
  lumora::SelectAdPlatform(lumora::AdPlatform::iOS);
  IOSSdk::Standin::Install();
  Network::Reset();
  Network::SetLatency(std::chrono::milliseconds(0));
  Network::SetShowDuration(std::chrono::milliseconds(0));
}

}  // namespace lumora::testing
