#pragma once

// What the inspector knows of one ad slot of one format: its state, its
// counts, its last error and its timings, as the observed requests and
// events tell them (Model documents each transition).

#include <optional>
#include <string>

#include <lumora/ads_api/ad_observer.h>
#include <lumora/inspector/durations.h>
#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace lumora::inspector {

enum class SlotState { Idle, Loading, Ready, Showing, Closed, Failed };

struct SlotCounts {
  int loadRequests = 0;
  int loadsFilled = 0;
  int loadErrors = 0;
  int showRequests = 0;
  int showsStarted = 0;
  int showErrors = 0;
  int clicks = 0;
  int closes = 0;
  int rewardsGranted = 0;
  int rewardsDenied = 0;
  int readyQueries = 0;
  int destroyRequests = 0;

  friend bool operator==(const SlotCounts&, const SlotCounts&) = default;
};

struct SlotError {
  std::string text;
  Millis at{};  // since the session began
};

struct Slot {
  AdFormat format = AdFormat::Rewarded;
  std::string unitId;
  SlotState state = SlotState::Idle;
  SlotCounts counts;
  std::optional<SlotError> lastError;
  Durations loadLatency;  // from the request that started a load to its loaded event
  Durations showToClose;  // from the start of a show to its close

  // Loads filled out of the loads answered (filled or failed); none before
  // the first answer.
  std::optional<double> FillRate() const {
    const int answered = counts.loadsFilled + counts.loadErrors;
    if (answered == 0) return std::nullopt;
    return static_cast<double>(counts.loadsFilled) / answered;
  }

  // Since when a load is awaited and a show is on, while they are.
  std::optional<Millis> loadingSince;
  std::optional<Millis> showingSince;
  // Interstitial shows asked for while a load was awaited, whose refusal
  // (reported on the load-error list) has not come yet.
  int showRefusalsAwaited = 0;
};

}  // namespace lumora::inspector

LUMORA_API_END
