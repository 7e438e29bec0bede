#pragma once

// The ads manager's private parts that its suites reach (AdsManager names
// this struct its friend). Header-only, so that the test support library
// links the engine only; a suite that includes it links the ads manager.

#include <chrono>
#include <cstdint>
#include <string>

#include <lumora/sdk_tools/ads_manager.h>

namespace SdkTools {

struct AdsManagerTestAccess {
  static std::int32_t AddAdsPlayNum(AdsManager& m, const std::string& slot, std::int32_t n) {
    return m.AddAdsPlayNum(slot, n);
  }
  // Retries wait their nominal delay exactly.
  static void WithoutJitter(AdsManager& m) {
    const auto none = [](std::chrono::milliseconds) { return std::chrono::milliseconds(0); };
    m.rewardRetry_.SetJitter(none);
    m.interRetry_.SetJitter(none);
  }
};

}  // namespace SdkTools
