#pragma once

// AdsPolicy: the ads manager's optional policies, as the game sets them in
// plexa::Settings before AdsManager::Init. None is set by default, and then
// the manager loads and shows exactly what the game asks for.
//
//   ads.retry.maxAttempts              retries after a failed load of a slot
//                                      (whole number, 0 = none; default 0)
//   ads.retry.baseDelayMs              delay of the first retry (default 1000)
//   ads.retry.maxDelayMs               longest delay (default 60000); retry n
//                                      waits baseDelayMs x 2^(n-1), capped here,
//                                      less up to a tenth as jitter
//   ads.rewarded.preload               true: after a rewarded video closes, load
//                                      that slot again when nothing is ready
//   ads.interstitial.minIntervalSeconds  least time between two interstitials
//                                      the manager shows (0 = none; default 0)
//   ads.interstitial.maxPerSession     most interstitials the manager shows in a
//                                      run of the game (unset = no cap; 0 = none)
//
// A value that does not parse is ignored with a warning naming the setting
// and the value (these settings hold no secrets).

#include <chrono>
#include <cstdint>
#include <optional>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace SdkTools {

struct AdsPolicy {
  static constexpr const char* kRetryMaxAttempts = "ads.retry.maxAttempts";
  static constexpr const char* kRetryBaseDelayMs = "ads.retry.baseDelayMs";
  static constexpr const char* kRetryMaxDelayMs = "ads.retry.maxDelayMs";
  static constexpr const char* kRewardedPreload = "ads.rewarded.preload";
  static constexpr const char* kInterstitialMinIntervalSeconds =
      "ads.interstitial.minIntervalSeconds";
  static constexpr const char* kInterstitialMaxPerSession = "ads.interstitial.maxPerSession";

  struct Retry {
    std::int32_t maxAttempts = 0;
    std::chrono::milliseconds baseDelay{1000};
    std::chrono::milliseconds maxDelay{60000};

    bool Enabled() const { return maxAttempts > 0; }
    // The delay before retry `attempt` (1 for the first) without jitter:
    // baseDelay x 2^(attempt-1), never more than maxDelay.
    std::chrono::milliseconds NominalDelay(std::int32_t attempt) const;
  };

  Retry retry;
  bool rewardedPreload = false;
  std::chrono::seconds interstitialMinInterval{0};
  std::optional<std::int32_t> interstitialMaxPerSession;

  // Reads the settings; warns about each value it cannot use.
  static AdsPolicy FromSettings();
};

}  // namespace SdkTools

LUMORA_API_END
