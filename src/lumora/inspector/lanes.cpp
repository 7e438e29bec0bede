/*
 * Sorts the timeline's entries into one lane per slot and, within it, one list per kind of mark. A
 * first pass over the model's slots fixes the order of the lanes and an index from format and slot
 * id to lane. A second pass over the entries adds the marks and carries each slot's previous entry
 * along, which decides what kind of load a load request is.
 */
#include <map>
#include <utility>

#include <lumora/inspector/lanes.h>

namespace lumora::inspector {
namespace {

// Indexed by MarkKind's value, so the order must follow the enum's. A name left out at the end
// would compile and give an empty view.
constexpr std::string_view kMarkNames[kMarkKinds] = {
    "load",   "retry",       "preload", "show",        "ready",  "destroy", "threw",
    "loaded", "load-failed", "shown",   "show-failed", "closed", "reward",  "click"};

// The slot's last entry other than a readiness query, which tells a retry
// or a preload from a load of the game.
struct Previous {
  bool seen = false;
  AdActivity activity = AdActivity::LoadRequest;
  Millis at{};
};

// The ads manager preloads from the close's own handler, so its load comes
// at the close's time; a later one is the game's.
constexpr Millis kPreloadWithin{5};

MarkKind LoadKind(const Previous& previous, Millis at) {
  // Also the case when the timeline has dropped what came before: a retry whose failure is gone
  // counts as a plain load.
  if (!previous.seen) return MarkKind::Load;
  switch (previous.activity) {
    case AdActivity::LoadFailed:
    case AdActivity::RequestFailed:
      return MarkKind::Retry;
    case AdActivity::Closed:
      // After a close at 1000 ms, a load at 1005 is a preload and one at 1006 a plain load.
      return at - previous.at <= kPreloadWithin ? MarkKind::Preload : MarkKind::Load;
    default:
      return MarkKind::Load;
  }
}

}  // namespace

std::string_view MarkName(MarkKind kind) { return kMarkNames[static_cast<std::size_t>(kind)]; }

std::vector<Lane> Lanes(const Model& model) {
  std::vector<Lane> lanes;
  // The keys view the ids inside the model's slots, not the copies in `lanes`, whose strings move
  // when that vector grows.
  std::map<std::pair<AdFormat, std::string_view>, std::size_t> index;
  for (const Slot& slot : model.Slots()) {
    index.emplace(std::pair<AdFormat, std::string_view>(slot.format, slot.unitId), lanes.size());
    lanes.push_back(Lane{slot.format, slot.unitId, {}});
  }
  std::vector<Previous> previous(lanes.size());
  for (const TimelineEntry& entry : model.Events().Entries()) {
    const auto found =
        index.find(std::pair<AdFormat, std::string_view>(entry.format, entry.unitId));
    if (found == index.end()) continue;
    Lane& lane = lanes[found->second];
    Previous& before = previous[found->second];
    const auto add = [&](MarkKind kind, Millis since = {}) {
      lane.marks[static_cast<std::size_t>(kind)].push_back(Mark{entry.at, since, entry.text});
    };
    switch (entry.activity) {
      case AdActivity::LoadRequest: {
        const MarkKind kind = LoadKind(before, entry.at);
        // A failure at 2000 ms and a load at 5000 give `since` 2000, a back-off of 3000 ms.
        add(kind, kind == MarkKind::Retry ? before.at : Millis{});
        break;
      }
      case AdActivity::ShowRequest:
        add(MarkKind::Show);
        break;
      case AdActivity::ReadyQuery:
        add(MarkKind::Ready);
        // Skips the update of `before` below, so a failure, a query and then a load still make a
        // retry.
        continue;  // not what a load follows
      case AdActivity::DestroyRequest:
        add(MarkKind::Destroy);
        break;
      case AdActivity::RequestFailed:
        add(MarkKind::Threw);
        break;
      case AdActivity::Loaded:
        add(MarkKind::Loaded);
        break;
      case AdActivity::LoadFailed:
        add(MarkKind::LoadFailed);
        break;
      case AdActivity::Shown:
        add(MarkKind::Shown);
        break;
      case AdActivity::ShowFailed:
        add(MarkKind::ShowFailed);
        break;
      case AdActivity::Closed:
        add(MarkKind::Closed);
        // Matches the text EntryText gives a granted rewarded close, so the two must change
        // together; such a close leaves two marks at one time.
        if (entry.text == "rewarded") add(MarkKind::Reward);
        break;
      case AdActivity::Clicked:
        add(MarkKind::Click);
        break;
    }
    // Last, because LoadKind above needs the entry before this one.
    before = Previous{true, entry.activity, entry.at};
  }
  return lanes;
}

}  // namespace lumora::inspector
