#pragma once

// The marks of each slot's lane on the session's time, taken from the
// inspector's timeline: every request the game made (load, show, readiness
// query, destroy, and a request whose call threw) and every event the SDK
// answered with (loaded, load failed, shown, show failed, closed, reward,
// click). Two kinds of load are told apart by what came before them on the
// slot (readiness queries aside, which the ads manager asks before each load
// of its own):
//
//   retry    a load that follows a failed load (or a load whose call threw):
//            the ads manager's retry, `since` the failure it answers, so that
//            at - since is its back-off;
//   preload  a load at the time of a close (within 5 ms): the ads manager's
//            preload of a rewarded video, or its reload of an interstitial,
//            which it makes from the close's handler;
//   load     any other load request.
//
// Only what the timeline still holds is drawn: Model::Events().Dropped()
// says how much older it lost.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <lumora/ads_api/ad_observer.h>
#include <lumora/inspector/model.h>
#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace lumora::inspector {

enum class MarkKind {
  Load,
  Retry,
  Preload,
  Show,
  Ready,
  Destroy,
  Threw,
  Loaded,
  LoadFailed,
  Shown,
  ShowFailed,
  Closed,
  Reward,
  Click,
};
inline constexpr std::size_t kMarkKinds = 14;

// "load", "retry", ..., "load-failed", ...: the name in the page's classes
// and data attributes.
std::string_view MarkName(MarkKind kind);

struct Mark {
  Millis at{};       // since the session began
  Millis since{};    // a retry: when the failure it answers came
  std::string text;  // a failure's error, a readiness query's answer
};

struct Lane {
  AdFormat format = AdFormat::Rewarded;
  std::string unitId;
  std::array<std::vector<Mark>, kMarkKinds> marks;  // by MarkKind, oldest first

  const std::vector<Mark>& Of(MarkKind kind) const { return marks[static_cast<std::size_t>(kind)]; }
};

// One lane per slot of the model, in the model's order.
std::vector<Lane> Lanes(const Model& model);

}  // namespace lumora::inspector

LUMORA_API_END
