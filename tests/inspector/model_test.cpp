// The inspector's model from tables of observed requests and events: the
// state after each step, the counts and timings a sequence leaves, and the
// bounded timeline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumora/inspector/model.h>
#include <lumora/inspector/names.h>

namespace {

using lumora::AdActivity;
using lumora::AdFormat;
using lumora::AdObservation;
using lumora::inspector::Millis;
using lumora::inspector::Model;
using lumora::inspector::Slot;
using lumora::inspector::SlotCounts;
using lumora::inspector::SlotState;
using lumora::inspector::TimelineEntry;
using lumora::inspector::ToString;
using A = AdActivity;
using S = SlotState;

constexpr const char* kSlot = "60300";

// One observation and the state its slot must have right after it. The meaning of flag depends on
// the activity: for ReadyQuery it is the answer, for Closed whether a reward was earned. The field
// request matters for RequestFailed, where it names the call that threw.
struct Step {
  AdActivity activity;
  SlotState after;
  bool flag = false;
  const char* errMsg = "";
  AdActivity request = AdActivity::LoadRequest;
};

// Fills the observation by position, so the order here must follow the fields of AdObservation.
AdObservation Seen(AdFormat format, const Step& step) {
  return {format, step.activity, kSlot, step.errMsg, step.flag, 1, step.request};
}

struct TransitionCase {
  const char* name;
  AdFormat format;
  std::vector<Step> steps;
};

// The formats read the same activity differently. A rewarded ShowRequest leaves the state alone
// until Shown arrives, while an interstitial one goes to Showing at once unless a load is pending.
// A banner's ShowRequest starts its load, and Loaded then means Showing. An interstitial
// LoadFailed after a show asked for during loading is taken as that show's refusal, so the slot
// stays Loading, or Ready if Loaded came first. A true ready answer lifts Idle to Ready and a
// false one undoes it; a false one leaves Loading as it is, and Showing ignores both.
const TransitionCase kTransitions[] = {
    {"rewarded load, show, close",
     AdFormat::Rewarded,
     {{A::LoadRequest, S::Loading},
      {A::Loaded, S::Ready},
      {A::ReadyQuery, S::Ready, true},
      {A::ShowRequest, S::Ready},
      {A::Shown, S::Showing},
      {A::Clicked, S::Showing},
      {A::Closed, S::Closed, true}}},
    {"rewarded load error, then a new load",
     AdFormat::Rewarded,
     {{A::LoadRequest, S::Loading},
      {A::LoadFailed, S::Failed, false, "no fill"},
      {A::LoadRequest, S::Loading}}},
    {"rewarded show error",
     AdFormat::Rewarded,
     {{A::ShowRequest, S::Idle}, {A::ShowFailed, S::Failed, false, "ad not ready"}}},
    {"ready answers",
     AdFormat::Rewarded,
     {{A::ReadyQuery, S::Idle, false},
      {A::ReadyQuery, S::Ready, true},
      {A::ReadyQuery, S::Idle, false},
      {A::LoadRequest, S::Loading},
      {A::ReadyQuery, S::Loading, false},
      {A::Loaded, S::Ready},
      {A::Shown, S::Showing},
      {A::ReadyQuery, S::Showing, true},
      {A::ReadyQuery, S::Showing, false}}},
    {"request whose platform call threw",
     AdFormat::Rewarded,
     {{A::LoadRequest, S::Loading}, {A::RequestFailed, S::Failed, false, "", A::LoadRequest}}},
    {"interstitial load, show, click, close",
     AdFormat::Interstitial,
     {{A::LoadRequest, S::Loading},
      {A::Loaded, S::Ready},
      {A::ShowRequest, S::Showing},
      {A::Clicked, S::Showing},
      {A::Closed, S::Closed}}},
    {"interstitial show failure reported on the load-error list",
     AdFormat::Interstitial,
     {{A::ShowRequest, S::Showing}, {A::LoadFailed, S::Failed, false, "ad not ready"}}},
    {"interstitial show refused while loading, then the load",
     AdFormat::Interstitial,
     {{A::LoadRequest, S::Loading},
      {A::ShowRequest, S::Loading},
      {A::LoadFailed, S::Loading, false, "ad not ready"},
      {A::Loaded, S::Ready}}},
    {"interstitial load, then the refusal of the show asked for while loading",
     AdFormat::Interstitial,
     {{A::LoadRequest, S::Loading},
      {A::ShowRequest, S::Loading},
      {A::Loaded, S::Ready},
      {A::LoadFailed, S::Ready, false, "ad not ready"}}},
    {"banner show, click, destroy, close",
     AdFormat::Banner,
     {{A::ShowRequest, S::Loading},
      {A::Loaded, S::Showing},
      {A::Clicked, S::Showing},
      {A::DestroyRequest, S::Showing},
      {A::Closed, S::Closed}}},
    {"banner load error",
     AdFormat::Banner,
     {{A::ShowRequest, S::Loading}, {A::LoadFailed, S::Failed, false, "no fill"}}},
};

TEST(InspectorModel, EachStepMovesItsSlotToTheStateOfTheTable) {
  for (const TransitionCase& c : kTransitions) {
    // A new model per case, since every case uses the same slot id and would otherwise start from
    // the state the previous one left.
    Model model;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      model.Record(Seen(c.format, c.steps[i]), Millis(static_cast<long>(i)));
      const Slot* slot = model.Find(c.format, kSlot);
      ASSERT_NE(slot, nullptr);
      EXPECT_EQ(ToString(slot->state), ToString(c.steps[i].after))
          << c.name << ", step " << i << " (" << ToString(c.steps[i].activity) << ")";
    }
  }
}

struct TimedStep {
  long at;
  AdActivity activity;
  bool flag = false;
  const char* errMsg = "";
};

// The totals expected after all the steps of one sequence. Counts a case does not name keep their
// default, so the comparison also catches a count that should not have moved.
struct SequenceCase {
  const char* name;
  AdFormat format;
  std::vector<TimedStep> steps;
  SlotCounts counts;
  // Filled loads over loads that ended: 2 fills and 1 error give 2/3, and a request that joined a
  // pending load adds nothing. Empty when no load has ended, unlike 0.0, where one ended without a
  // fill.
  std::optional<double> fillRate;
  // last, median, max; empty when nothing was measured
  std::vector<long> loadLatency;
  // Also last, median, max. The start depends on the format: Shown for rewarded (330 to 5330 is
  // 5000), ShowRequest for an interstitial (1000 to 4000 is 3000), Loaded for a banner (250 to
  // 2250 is 2000).
  std::vector<long> showToClose;
  std::string lastError;
  long lastErrorAt = -1;
};

// In the first case the filled loads take 300 and 500 ms: last 500, median 400, max 500; the one
// that fails at 6100 is counted but not timed. An interstitial has no Shown step, so its show
// counts as started only at Closed. Each LoadFailed settles one show asked for during loading
// before it counts against the load: with two such shows, the failures at 30 and 40 are show
// errors and the one at 200 is the load error.
const SequenceCase kSequences[] = {
    {"rewarded: three loads (one failed), two shows, a reward each way",
     AdFormat::Rewarded,
     {{0, A::LoadRequest},
      {100, A::LoadRequest},  // joins the load awaited since 0
      {300, A::Loaded},
      {310, A::ReadyQuery, true},
      {320, A::ShowRequest},
      {330, A::Shown},
      {5330, A::Closed, true},
      {6000, A::LoadRequest},
      {6100, A::LoadFailed, false, "无广告填充"},
      {7000, A::LoadRequest},
      {7500, A::Loaded},
      {7600, A::ShowRequest},
      {7610, A::Shown},
      {8610, A::Closed, false}},
     {.loadRequests = 4,
      .loadsFilled = 2,
      .loadErrors = 1,
      .showRequests = 2,
      .showsStarted = 2,
      .closes = 2,
      .rewardsGranted = 1,
      .rewardsDenied = 1,
      .readyQueries = 1},
     2.0 / 3.0,
     {500, 400, 500},
     {1000, 3000, 5000},
     "无广告填充",
     6100},
    {"rewarded: a show error, nothing measured",
     AdFormat::Rewarded,
     {{0, A::ShowRequest}, {5, A::ShowFailed, false, "ad not ready"}, {9, A::ReadyQuery, false}},
     {.showRequests = 1, .showErrors = 1, .readyQueries = 1},
     std::nullopt,
     {},
     {},
     "ad not ready",
     5},
    {"interstitial: a show counted at its close, a failed show as a show error",
     AdFormat::Interstitial,
     {{0, A::LoadRequest},
      {200, A::Loaded},
      {1000, A::ShowRequest},
      {1500, A::Clicked},
      {4000, A::Closed},
      {5000, A::ShowRequest},
      {5001, A::LoadFailed, false, "ad not ready"}},
     {.loadRequests = 1,
      .loadsFilled = 1,
      .showRequests = 2,
      .showsStarted = 1,
      .showErrors = 1,
      .clicks = 1,
      .closes = 1},
     1.0,
     {200, 200, 200},
     {3000, 3000, 3000},
     "ad not ready",
     5001},
    {"interstitial: a show refused while loading is a show error; the load fills",
     AdFormat::Interstitial,
     {{0, A::LoadRequest},
      {10, A::ShowRequest},
      {40, A::LoadFailed, false, "ad not ready"},
      {200, A::Loaded},
      {700, A::ReadyQuery, true}},
     {.loadRequests = 1, .loadsFilled = 1, .showRequests = 1, .showErrors = 1, .readyQueries = 1},
     1.0,
     {200, 200, 200},
     {},
     "ad not ready",
     40},
    {"interstitial: two shows refused while loading, and the load's own failure",
     AdFormat::Interstitial,
     {{0, A::LoadRequest},
      {10, A::ShowRequest},
      {20, A::ShowRequest},
      {30, A::LoadFailed, false, "ad not ready"},
      {40, A::LoadFailed, false, "ad not ready"},
      {200, A::LoadFailed, false, "no fill"}},
     {.loadRequests = 1, .loadErrors = 1, .showRequests = 2, .showErrors = 2},
     0.0,
     {},
     {},
     "no fill",
     200},
    {"banner: its show loads it, the load starts the show, a second show fails",
     AdFormat::Banner,
     {{0, A::ShowRequest},
      {250, A::Loaded},
      {900, A::Clicked},
      {2250, A::DestroyRequest},
      {2250, A::Closed},
      {3000, A::ShowRequest},
      {3400, A::LoadFailed, false, "timeout"}},
     {.loadRequests = 2,
      .loadsFilled = 1,
      .loadErrors = 1,
      .showRequests = 2,
      .showsStarted = 1,
      .clicks = 1,
      .closes = 1,
      .destroyRequests = 1},
     0.5,
     {250, 250, 250},
     {2000, 2000, 2000},
     "timeout",
     3400},
};

// Turns durations into the last, median, max form of the tables. The empty case must return first,
// since the three figures are dereferenced and there is nothing to read without a sample.
std::vector<long> Figures(const lumora::inspector::Durations& d) {
  if (d.Count() == 0) return {};
  return {d.Last()->count(), d.Median()->count(), d.Max()->count()};
}

TEST(InspectorModel, SequencesLeaveTheirCountsFillRateTimingsAndLastError) {
  for (const SequenceCase& c : kSequences) {
    Model model;
    for (const TimedStep& step : c.steps) {
      model.Record({c.format, step.activity, kSlot, step.errMsg, step.flag, 2}, Millis(step.at));
    }
    const Slot* slot = model.Find(c.format, kSlot);
    ASSERT_NE(slot, nullptr) << c.name;
    EXPECT_EQ(slot->counts, c.counts) << c.name;
    // Presence must match before the value is read; the dereference below would otherwise touch an
    // empty optional.
    ASSERT_EQ(slot->FillRate().has_value(), c.fillRate.has_value()) << c.name;
    if (c.fillRate) {
      EXPECT_DOUBLE_EQ(*slot->FillRate(), *c.fillRate) << c.name;
    }
    EXPECT_EQ(Figures(slot->loadLatency), c.loadLatency) << c.name;
    EXPECT_EQ(Figures(slot->showToClose), c.showToClose) << c.name;
    // Every sequence in the table contains a failure, so an error is required here.
    ASSERT_TRUE(slot->lastError.has_value()) << c.name;
    EXPECT_EQ(slot->lastError->text, c.lastError) << c.name;
    EXPECT_EQ(slot->lastError->at, Millis(c.lastErrorAt)) << c.name;
  }
}

// A slot's key is the format together with the id: rewarded 2 and interstitial 2 are separate, and
// the Loaded at 4 moves only the rewarded one. The banner is recorded first and comes out last,
// and rewarded 1 precedes rewarded 2 though it was recorded later, so the order cannot be that of
// arrival.
TEST(InspectorModel, SlotsAreKeptPerFormatAndSlotIdInFormatOrder) {
  Model model;
  model.Record({AdFormat::Banner, A::ShowRequest, "b"}, Millis(0));
  model.Record({AdFormat::Rewarded, A::LoadRequest, "2"}, Millis(1));
  model.Record({AdFormat::Interstitial, A::LoadRequest, "2"}, Millis(2));
  model.Record({AdFormat::Rewarded, A::LoadRequest, "1"}, Millis(3));
  model.Record({AdFormat::Rewarded, A::Loaded, "2"}, Millis(4));
  std::vector<std::string> keys;
  for (const Slot& slot : model.Slots()) {
    keys.push_back(std::string(ToString(slot.format)) + " " + slot.unitId + " " +
                   std::string(ToString(slot.state)));
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"rewarded 1 loading", "rewarded 2 ready",
                                            "interstitial 2 loading", "banner b loading"}));
}

// Six entries into a timeline of four push out the two oldest, at 0 and 10. The text is chosen by
// activity: a ready answer, a banner position, the reward at a close, or the request that threw.
TEST(InspectorModel, TimelineKeepsTheNewestEntriesInOrderWithTheirTexts) {
  Model model;
  model.SetTimelineCapacity(4);
  model.Record({AdFormat::Rewarded, A::LoadRequest, "1"}, Millis(0));
  model.Record({AdFormat::Rewarded, A::LoadFailed, "1", "no fill"}, Millis(10));
  model.Record({AdFormat::Rewarded, A::ReadyQuery, "1", {}, false}, Millis(20));
  model.Record({AdFormat::Banner, A::ShowRequest, "b", {}, false, 2}, Millis(30));
  model.Record({AdFormat::Rewarded, A::Closed, "1", {}, true}, Millis(40));
  model.Record({AdFormat::Interstitial, A::RequestFailed, "i", {}, false, 0, A::ShowRequest},
               Millis(50));
  const auto& entries = model.Events().Entries();
  EXPECT_EQ(std::vector<TimelineEntry>(entries.begin(), entries.end()),
            (std::vector<TimelineEntry>{
                {Millis(20), AdFormat::Rewarded, "1", A::ReadyQuery, "not ready"},
                {Millis(30), AdFormat::Banner, "b", A::ShowRequest, "position 2"},
                {Millis(40), AdFormat::Rewarded, "1", A::Closed, "rewarded"},
                {Millis(50), AdFormat::Interstitial, "i", A::RequestFailed, "show_request threw"},
            }));
  EXPECT_EQ(model.Events().Dropped(), 2u);
  // The slots keep what the dropped entries did.
  EXPECT_EQ(model.Find(AdFormat::Rewarded, "1")->counts.loadErrors, 1);
  EXPECT_EQ(model.Find(AdFormat::Interstitial, "i")->lastError->text, "show_request threw");

  // Lowering the capacity trims at once, not at the next Record: the entries at 20 and 30 go, and
  // the dropped count rises from 2 to 4.
  model.SetTimelineCapacity(2);
  EXPECT_EQ(model.Events().Entries().front().at, Millis(40));
  EXPECT_EQ(model.Events().Dropped(), 4u);
  // Clear empties the slots and the timeline but keeps the capacity, which is a setting and not
  // session data.
  model.Clear();
  EXPECT_TRUE(model.Slots().empty());
  EXPECT_TRUE(model.Events().Entries().empty());
  EXPECT_EQ(model.Events().Capacity(), 2u);
}

TEST(InspectorModel, MedianOfAnEvenCountIsTheMeanOfTheMiddleTwo) {
  lumora::inspector::Durations d;
  // Sorted, the samples are 10, 20, 30, 40, so the median is (20 + 30) / 2 = 25, while Last
  // follows the order of adding and gives 20.
  for (long ms : {40, 10, 30, 20}) d.Add(Millis(ms));
  EXPECT_EQ(d.Median(), Millis(25));
  EXPECT_EQ(d.Last(), Millis(20));
  EXPECT_EQ(d.Max(), Millis(40));
  // The median covers the most recent samples only; the maximum all of them.
  for (std::size_t i = 0; i < lumora::inspector::Durations::kKept; ++i) d.Add(Millis(1));
  // The kKept new samples have pushed the first four out of the median's window, yet Max still
  // gives 40 and Count includes the four.
  EXPECT_EQ(d.Median(), Millis(1));
  EXPECT_EQ(d.Max(), Millis(40));
  EXPECT_EQ(d.Count(), lumora::inspector::Durations::kKept + 4);
}

}  // namespace
