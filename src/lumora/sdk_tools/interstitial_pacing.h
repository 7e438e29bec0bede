#pragma once

// InterstitialPacing: whether the ads manager may show an interstitial now,
// by the least interval between two shows and the cap per session (a run of
// the game). Only shows that were made count; slots share one pace.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <lumora/platform/engine/engine.h>
#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace SdkTools {

class InterstitialPacing {
 public:
  using TimePoint = plexa::Time::Clock::time_point;

  InterstitialPacing(std::chrono::seconds minInterval = {},
                     std::optional<std::int32_t> maxPerSession = {})
      : minInterval_(minInterval), maxPerSession_(maxPerSession) {}

  // Zero when a show may be made at `now`; else how long until one may;
  // empty when none may be made again in this session.
  std::optional<std::chrono::milliseconds> AllowedIn(TimePoint now) const;
  // Why no show may be made at `now`, for the log; empty when one may.
  std::optional<std::string> Refusal(TimePoint now) const;
  void Shown(TimePoint now);

 private:
  std::chrono::seconds minInterval_;
  std::optional<std::int32_t> maxPerSession_;
  std::int32_t shown_ = 0;
  std::optional<TimePoint> lastShown_;
};

}  // namespace SdkTools

LUMORA_API_END
