#pragma once

// AdInspector: the game's ad inspector. Once enabled it observes every ad
// request the game makes through LMRewardsAds, LMInterstitialAds and
// LMBannerAds and every event those APIs receive, on either road, and keeps
// them in its Model: per format and slot the state, counts, last error and
// timings, and a bounded timeline. It logs nothing and changes nothing the
// APIs do. Not enabled, it is not subscribed and costs nothing.
//
//   lumora::inspector::AdInspector::Instance().Enable();
//   ...
//   const auto& model = lumora::inspector::AdInspector::Instance().Current();
//
// Main thread only, as the ad APIs are. The overlay (inspector/overlay.h)
// draws it; inspector/report.h and inspector/text_table.h write it out.

#include <chrono>
#include <functional>

#include <lumora/ads_api/ad_observer.h>
#include <lumora/inspector/model.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace lumora::inspector {

class AdInspector {
 public:
  using TimePoint = plexa::Time::Clock::time_point;
  using Clock = std::function<TimePoint()>;

  static AdInspector& Instance();

  // Subscribes to the ad APIs. The first enable (and each Clear) starts the
  // session, from which every time is counted; enabling again changes nothing.
  void Enable();
  // Unsubscribes; what was recorded stays.
  void Disable();
  bool Enabled() const { return enabled_; }

  // Forgets every slot and entry and starts a new session now.
  void Clear();

  const Model& Current() const { return model_; }
  void SetTimelineCapacity(std::size_t capacity) { model_.SetTimelineCapacity(capacity); }
  // Time since the session began (0 before it).
  Millis SessionTime() const;

  // The clock that times observations: plexa::Time::Now unless replaced.
  void SetClock(Clock clock);

 private:
  AdInspector() = default;
  static void Observe(const AdObservation& observation);

  Model model_;
  Clock clock_;
  TimePoint origin_{};
  bool started_ = false;
  bool enabled_ = false;
};

}  // namespace lumora::inspector

LUMORA_API_END
