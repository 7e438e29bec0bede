/*
 * Turns each observation into a slot's state, counters and timings, and into a timeline entry.
 * Record finds or creates the slot, lets Apply change it, then adds the entry with its text from
 * EntryText. The optional times loadingSince and showingSince stand for a load or a show under
 * way: they give the durations when it ends, and loadingSince also decides how an interstitial's
 * show requests and load errors are read.
 */
#include <algorithm>
#include <string>

#include <lumora/inspector/model.h>
#include <lumora/inspector/names.h>

namespace lumora::inspector {
namespace {

void StartLoad(Slot& slot, Millis at) {
  // Requests at 100 and 400 ms with the ad loaded at 900 give a latency of 800 ms, not 500.
  if (!slot.loadingSince) slot.loadingSince = at;
  slot.state = SlotState::Loading;
}

void StartShow(Slot& slot, Millis at) {
  slot.showingSince = at;
  slot.state = SlotState::Showing;
}

void Fail(Slot& slot, std::string text, Millis at) {
  slot.state = SlotState::Failed;
  slot.lastError = SlotError{std::move(text), at};
}

void Apply(Slot& slot, const AdObservation& seen, Millis at) {
  SlotCounts& counts = slot.counts;
  switch (seen.activity) {
    case AdActivity::LoadRequest:
      ++counts.loadRequests;
      StartLoad(slot, at);
      return;
    case AdActivity::ShowRequest:
      ++counts.showRequests;
      if (seen.format == AdFormat::Banner) {
        ++counts.loadRequests;
        StartLoad(slot, at);
      }
      if (seen.format == AdFormat::Interstitial) {
        if (slot.loadingSince) {
          // Nothing is ready to show yet: the SDK refuses the show.
          ++slot.showRefusalsAwaited;
        } else {
          StartShow(slot, at);
        }
      }
      return;
    case AdActivity::ReadyQuery:
      ++counts.readyQueries;
      if (seen.flag && slot.state != SlotState::Showing) slot.state = SlotState::Ready;
      // Only Ready is taken back: a slot that is loading, failed or closed is not ready anyway,
      // and its state says more than idle would.
      if (!seen.flag && slot.state == SlotState::Ready) slot.state = SlotState::Idle;
      return;
    case AdActivity::DestroyRequest:
      ++counts.destroyRequests;
      return;
    case AdActivity::RequestFailed:
      // A banner's show request began a load above, so its failure must end that load too. Left
      // set, the old start would be kept by StartLoad and stretch the next latency.
      if (seen.request == AdActivity::LoadRequest || seen.format == AdFormat::Banner) {
        slot.loadingSince.reset();
      }
      if (seen.request == AdActivity::ShowRequest) slot.showingSince.reset();
      Fail(slot, EntryText(seen), at);
      return;
    case AdActivity::Loaded:
      ++counts.loadsFilled;
      // A load that arrives with none awaited counts as filled but gives no latency sample.
      if (slot.loadingSince) slot.loadLatency.Add(at - *slot.loadingSince);
      slot.loadingSince.reset();
      if (seen.format == AdFormat::Banner) {
        ++counts.showsStarted;
        StartShow(slot, at);
      } else {
        slot.state = SlotState::Ready;
      }
      return;
    case AdActivity::LoadFailed:
      // Tested first, and without touching loadingSince, because the real load is still under way.
      // Load at 0 ms, show at 50, load error at 60, loaded at 900: one show error, no load error
      // and a latency of 900 ms.
      if (seen.format == AdFormat::Interstitial && slot.showRefusalsAwaited > 0) {
        --slot.showRefusalsAwaited;
        ++counts.showErrors;
        // Fail sets the state to Failed, so the state is saved and put back; only the error text
        // and its time remain.
        const SlotState state = slot.state;
        Fail(slot, std::string(seen.errMsg), at);
        slot.state = state;
        return;
      }
      // If a load was requested during the show, the error is counted as that load's instead, and
      // showingSince is kept so that the close can still be timed.
      if (seen.format == AdFormat::Interstitial && slot.state == SlotState::Showing &&
          !slot.loadingSince) {
        ++counts.showErrors;
        slot.showingSince.reset();
      } else {
        ++counts.loadErrors;
        slot.loadingSince.reset();
      }
      Fail(slot, std::string(seen.errMsg), at);
      return;
    case AdActivity::Shown:
      ++counts.showsStarted;
      StartShow(slot, at);
      return;
    case AdActivity::ShowFailed:
      ++counts.showErrors;
      slot.showingSince.reset();
      Fail(slot, std::string(seen.errMsg), at);
      return;
    case AdActivity::Closed:
      ++counts.closes;
      if (seen.format == AdFormat::Rewarded)
        ++(seen.flag ? counts.rewardsGranted : counts.rewardsDenied);
      if (seen.format == AdFormat::Interstitial) ++counts.showsStarted;
      // A close with no known start is counted but adds no time.
      if (slot.showingSince) slot.showToClose.Add(at - *slot.showingSince);
      slot.showingSince.reset();
      slot.showRefusalsAwaited = 0;
      slot.state = SlotState::Closed;
      return;
    case AdActivity::Clicked:
      ++counts.clicks;
      return;
  }
}

}  // namespace

std::string EntryText(const AdObservation& seen) {
  switch (seen.activity) {
    case AdActivity::LoadFailed:
    case AdActivity::ShowFailed:
      return std::string(seen.errMsg);
    case AdActivity::ReadyQuery:
      return seen.flag ? "ready" : "not ready";
    case AdActivity::Closed:
      if (seen.format != AdFormat::Rewarded) return {};
      return seen.flag ? "rewarded" : "not rewarded";
    case AdActivity::ShowRequest:
      if (seen.format != AdFormat::Banner) return {};
      return "position " + std::to_string(seen.postion);
    case AdActivity::RequestFailed:
      return std::string(ToString(seen.request)) + " threw";
    default:
      return {};
  }
}

void Model::Record(const AdObservation& observation, Millis at) {
  Apply(SlotOf(observation.format, observation.unitId), observation, at);
  timeline_.Add({at, observation.format, std::string(observation.unitId), observation.activity,
                 EntryText(observation)});
}

void Model::Clear() {
  slots_.clear();
  timeline_.Clear();
}

const Slot* Model::Find(AdFormat format, std::string_view unitId) const {
  for (const Slot& slot : slots_) {
    if (slot.format == format && slot.unitId == unitId) return &slot;
  }
  return nullptr;
}

// The binary search needs slots_ sorted by format and then id, exactly as `before` compares;
// inserting at the place found keeps it so. With only "b" present, a request for "a" of the same
// format finds "b", sees that it differs and inserts before it. An insertion moves later slots or
// the whole vector, so a reference from here or a pointer from Find must not be kept across a
// Record.
Slot& Model::SlotOf(AdFormat format, std::string_view unitId) {
  const auto before = [&](const Slot& slot) {
    if (slot.format != format) return slot.format < format;
    return std::string_view(slot.unitId) < unitId;
  };
  auto at = std::partition_point(slots_.begin(), slots_.end(), before);
  if (at != slots_.end() && at->format == format && at->unitId == unitId) return *at;
  Slot slot;
  slot.format = format;
  slot.unitId = std::string(unitId);
  return *slots_.insert(at, std::move(slot));
}

}  // namespace lumora::inspector
