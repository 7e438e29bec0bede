// The lanes of the inspector's page: each timeline entry becomes the mark
// of its kind on its slot's lane; a load after a failure is a retry (with
// its back-off), a load after a close a preload.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <lumora/inspector/lanes.h>
#include <lumora/inspector/model.h>

namespace {

using lumora::AdActivity;
using lumora::AdFormat;
using lumora::inspector::Lanes;
using lumora::inspector::MarkKind;
using lumora::inspector::Millis;
using lumora::inspector::Model;
using A = AdActivity;

// Scripted ad events go through a Model into Lanes, and the tests check which kind of mark each
// one became. Session records a list of steps on a single slot, and Loads turns that slot's load
// marks back into one ordered list of names to compare. The second test records two slots
// interleaved and inspects the marks directly. A step's text is only a view, so it must point at
// something that outlives the step, as the literals here do.
struct Step {
  AdActivity activity;
  long long at;
  std::string_view text = {};
  bool flag = false;
};

// All steps share one format and slot id, so the model yields a single lane, which Loads relies on
// when it reads lane 0.
Model Session(AdFormat format, const std::vector<Step>& steps) {
  Model model;
  for (const Step& step : steps)
    model.Record({format, step.activity, "60300", step.text, step.flag}, Millis(step.at));
  return model;
}

// The kinds of the lane's load marks, oldest first, with each retry's back-off.
std::vector<std::string> Loads(const Model& model) {
  const auto lanes = Lanes(model);
  // A lane hands out its marks by kind, which loses the order between kinds, so each name is
  // paired with its time to restore it.
  std::vector<std::pair<long long, std::string>> loads;
  for (MarkKind kind : {MarkKind::Load, MarkKind::Retry, MarkKind::Preload}) {
    for (const auto& mark : lanes.at(0).Of(kind)) {
      std::string name(lumora::inspector::MarkName(kind));
      // For a retry, `since` is the time of the failure before it: a load at 1400 after a failure
      // at 200 reads "retry 1200".
      if (kind == MarkKind::Retry) name += " " + std::to_string((mark.at - mark.since).count());
      loads.emplace_back(mark.at.count(), name);
    }
  }
  // Pairs sort by time and then by name, so loads at the same millisecond would come out
  // alphabetically, not as recorded.
  std::sort(loads.begin(), loads.end());
  std::vector<std::string> names;
  for (const auto& load : loads) names.push_back(load.second);
  return names;
}

TEST(InspectorLanes, LoadsAreToldApartByWhatCameBeforeThemOnTheSlot) {
  struct Case {
    const char* name;
    AdFormat format;
    std::vector<Step> steps;
    std::vector<std::string> loads;
  };
  // A ready query between the failure or close and the next load does not change its kind. After a
  // close the gap matters: a load in the same millisecond is a preload, one 2000 ms later a plain
  // load.
  const Case cases[] = {
      {"a load, then the manager's retry after its ready query",
       AdFormat::Rewarded,
       {{A::LoadRequest, 0},
        {A::LoadFailed, 200, "no fill"},
        {A::ReadyQuery, 1400},
        {A::LoadRequest, 1400}},
       {"load", "retry 1200"}},
      {"a retry after a load whose call threw",
       AdFormat::Rewarded,
       {{A::LoadRequest, 0}, {A::RequestFailed, 0}, {A::LoadRequest, 500}},
       {"load", "retry 500"}},
      {"a rewarded preload at the close",
       AdFormat::Rewarded,
       {{A::LoadRequest, 0},
        {A::Loaded, 100},
        {A::ShowRequest, 200},
        {A::Shown, 210},
        {A::Closed, 900, "rewarded", true},
        {A::ReadyQuery, 900},
        {A::LoadRequest, 900}},
       {"load", "preload"}},
      {"an interstitial's reload after its close",
       AdFormat::Interstitial,
       {{A::LoadRequest, 0},
        {A::Loaded, 100},
        {A::ShowRequest, 200},
        {A::Closed, 900},
        {A::LoadRequest, 900}},
       {"load", "preload"}},
      {"a load a while after a close is the game's",
       AdFormat::Rewarded,
       {{A::LoadRequest, 0}, {A::Loaded, 100}, {A::Closed, 900}, {A::LoadRequest, 2900}},
       {"load", "load"}},
      {"a load after a success is the game's",
       AdFormat::Rewarded,
       {{A::LoadRequest, 0}, {A::Loaded, 100}, {A::LoadRequest, 3000}},
       {"load", "load"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Loads(Session(c.format, c.steps)), c.loads);
  }
}

TEST(InspectorLanes, EveryEntryIsOneMarkOfItsKindOnItsSlotsLane) {
  Model model;
  // Unlike Session, this takes a format and slot for each entry, so two slots can be mixed in one
  // timeline.
  const auto add = [&](AdFormat format, std::string_view slot, AdActivity activity, long long at,
                       std::string_view text = {}, bool flag = false) {
    model.Record({format, activity, slot, text, flag}, Millis(at));
  };
  add(AdFormat::Rewarded, "r", A::LoadRequest, 0);
  add(AdFormat::Banner, "b", A::ShowRequest, 5);
  add(AdFormat::Rewarded, "r", A::LoadFailed, 10, "timeout");
  add(AdFormat::Rewarded, "r", A::ReadyQuery, 20, {}, false);
  add(AdFormat::Rewarded, "r", A::ShowFailed, 30, "not ready");
  add(AdFormat::Banner, "b", A::Loaded, 40);
  add(AdFormat::Banner, "b", A::Clicked, 50);
  add(AdFormat::Banner, "b", A::DestroyRequest, 60);
  add(AdFormat::Rewarded, "r", A::Closed, 70, {}, false);

  const auto lanes = Lanes(model);
  // An ASSERT, since the indexing below would run past the end if a lane were missing; the size
  // checks before each [0] serve the same purpose.
  ASSERT_EQ(lanes.size(), 2u);
  // The slot recorded first is expected as the first lane, so swapping the first two entries above
  // could swap these.
  const auto& rewarded = lanes[0];
  const auto& banner = lanes[1];
  EXPECT_EQ(rewarded.unitId, "r");
  EXPECT_EQ(banner.format, AdFormat::Banner);
  ASSERT_EQ(rewarded.Of(MarkKind::LoadFailed).size(), 1u);
  EXPECT_EQ(rewarded.Of(MarkKind::LoadFailed)[0].text, "timeout");
  EXPECT_EQ(rewarded.Of(MarkKind::LoadFailed)[0].at, Millis(10));
  ASSERT_EQ(rewarded.Of(MarkKind::Ready).size(), 1u);
  // The query was recorded without a text and with a false flag, so these words come from Lanes
  // and not from that entry.
  EXPECT_EQ(rewarded.Of(MarkKind::Ready)[0].text, "not ready");
  EXPECT_EQ(rewarded.Of(MarkKind::ShowFailed).size(), 1u);
  EXPECT_EQ(rewarded.Of(MarkKind::Closed).size(), 1u);
  EXPECT_TRUE(rewarded.Of(MarkKind::Reward).empty()) << "a close without the reward";
  EXPECT_EQ(banner.Of(MarkKind::Show).size(), 1u);
  EXPECT_EQ(banner.Of(MarkKind::Loaded).size(), 1u);
  EXPECT_EQ(banner.Of(MarkKind::Click).size(), 1u);
  EXPECT_EQ(banner.Of(MarkKind::Destroy).size(), 1u);
  // The banner began with a show request, which gives a Show mark and no Load, even though a
  // Loaded mark follows.
  EXPECT_TRUE(banner.Of(MarkKind::Load).empty());
}

}  // namespace
