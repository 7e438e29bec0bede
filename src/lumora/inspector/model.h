#pragma once

// The inspector's model: every slot seen, per format and slot id, and the
// timeline, built from observed requests and events. It knows nothing of
// clocks, subscriptions or drawing: Record takes each observation with its
// time since the session began.
//
// How each observation changes its slot (rows apply to every format unless
// a format is named):
//
//   load_request     load requests +1; loading (a load already awaited keeps
//                    its start, so the latency runs from the first request)
//   show_request     show requests +1;
//                    banner: load requests +1 too, loading, a load starts (a
//                      banner's show loads it);
//                    interstitial: showing, the show starts (its SDK reports
//                      no show start); while a load is awaited the SDK
//                      refuses the show instead: no change, its refusal
//                      is awaited;
//                    rewarded: no change (its shown event starts the show)
//   ready_query      ready queries +1; a "ready" answer makes the slot ready
//                    unless it is showing; "not ready" makes a ready slot idle
//   destroy_request  destroy requests +1 (the banner's close event follows)
//   request_failed   failed; last error; the load or show it began ends
//   loaded           loads filled +1; load latency; ready;
//                    banner: showing instead, shows started +1, the show starts
//   load_failed      load errors +1; failed; last error;
//                    interstitial while a refusal is awaited: that refusal,
//                    counted as a show error instead; last error; the load
//                    and the state stay as they were;
//                    interstitial while showing with no load awaited: a
//                    failed show (its SDK reports one on the load-error
//                    list), counted as a show error instead
//   shown            shows started +1; showing; the show starts
//   show_failed      show errors +1; failed; last error
//   closed           closes +1; show-to-close time; closed; no refusal is
//                    awaited any more;
//                    rewarded: rewards granted or denied +1 by the flag;
//                    interstitial: shows started +1 (the show is known to
//                      have started once it ends)
//   clicked          clicks +1

#include <string_view>
#include <vector>

#include <lumora/ads_api/ad_observer.h>
#include <lumora/inspector/slot.h>
#include <lumora/inspector/timeline.h>
#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace lumora::inspector {

class Model {
 public:
  void Record(const AdObservation& observation, Millis at);
  // Forgets every slot and entry (the timeline keeps its capacity).
  void Clear();

  // Sorted by format (rewarded, interstitial, banner), then slot id.
  const std::vector<Slot>& Slots() const { return slots_; }
  const Slot* Find(AdFormat format, std::string_view unitId) const;

  const Timeline& Events() const { return timeline_; }
  void SetTimelineCapacity(std::size_t capacity) { timeline_.SetCapacity(capacity); }

 private:
  Slot& SlotOf(AdFormat format, std::string_view unitId);

  std::vector<Slot> slots_;
  Timeline timeline_;
};

// The text of an observation's timeline entry: the error of a failure,
// "ready"/"not ready" for a ready query, "rewarded"/"not rewarded" for a
// rewarded close, "position N" for a banner's show, "<request> threw" for
// a failed request; empty otherwise.
std::string EntryText(const AdObservation& observation);

}  // namespace lumora::inspector

LUMORA_API_END
