// The ads test panel through injected clicks: its controls, the click
// messages and handlers of its buttons, and its "qiv " event lines, over the
// real VM and the stand-in SDK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/analytics/analytics_sdk.h>
#include <lumora/services/get_or_add_component.h>
#include <lumora/services/log_component.h>

#include "panel_fixture.h"

namespace {

using lumora::testing::Analytics;
using lumora::testing::kPanelKey;
using lumora::testing::Lines;
using lumora::testing::Network;
using lumora::testing::PanelTest;
using lumora::testing::RecordedCalls;
using lumora::testing::Redacted;
using plexa::gui::ControlKind;
using plexa::gui::Rect;

// The default comparison covers kind, label and rectangle, and the stream operator lets gtest
// print a mismatch in readable form.
struct Control {
  ControlKind kind;
  std::string label;
  Rect rect;
  friend bool operator==(const Control&, const Control&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Control& c) {
    return out << plexa::gui::ToString(c.kind) << " \"" << c.label << "\" (" << c.rect.x << ", "
               << c.rect.y << ", " << c.rect.width << ", " << c.rect.height << ")";
  }
};

TEST_F(PanelTest, EveryControlIsAtItsRectangleWithItsLabelAndTheConsoleIsDrawnOverThem) {
  OpenScene();
  // Comparing the whole list pins the drawing order too, and fails on an extra control as well as
  // on a missing one.
  std::vector<Control> drawn;
  for (const auto& c : gui.LastFrame().Controls()) drawn.push_back({c.kind, c.label, c.rect});
  EXPECT_EQ(drawn, (std::vector<Control>{
                       {ControlKind::Button, "InitQuenda", {0, 10, 400, 120}},
                       {ControlKind::Button, "LoadReward", {0, 160, 400, 120}},
                       {ControlKind::Button, "RewardIsReady", {0, 310, 400, 120}},
                       {ControlKind::Button, "RewardShow", {0, 460, 400, 120}},
                       {ControlKind::TextArea, "", {550, 10, 400, 120}},
                       {ControlKind::Button, "LoadInter", {550, 160, 400, 120}},
                       {ControlKind::Button, "InterIsReady", {550, 310, 400, 120}},
                       {ControlKind::Button, "InterShow", {550, 460, 400, 120}},
                       {ControlKind::Button, "ShowBanner", {0, 600, 400, 100}},
                       {ControlKind::Button, "CloseBanner", {0, 720, 400, 100}},
                       // The console the panel attached at its start.
                       {ControlKind::Area, "", {0, 0, 180, 160}},
                       {ControlKind::Button, "Show Log", {0, 0, 180, 80}},
                       {ControlKind::Area, "", {180, 0, 180, 160}},
                       {ControlKind::Button, "Clear Log", {180, 0, 180, 80}},
                   }));
  // The console's buttons lie over the top of "InitQuenda".
  const auto* init = gui.LastFrame().Find("InitQuenda");
  // "InitQuenda" covers x 0 to 400 and y 10 to 130, "Clear Log" x 180 to 360 and y 0 to 80. Where
  // they overlap, the higher layer is the one on top.
  const auto* clear = gui.LastFrame().Find("Clear Log");
  EXPECT_LT(init->layer, clear->layer);
}

// The label is the button to click and also the end of the test's name, so it has to stay free of
// spaces and signs.
struct ButtonCase {
  const char* label;
  // The log lines of the click: its click message (if any), then the handler's.
  Lines lines;
  // The calls that reached the stand-in SDK (prefix "navo.android."); "{key}"
  // stands for the publisher key as the recorder writes it.
  Lines calls;
};

// gtest finds this by the argument's type and names a failing case by its label.
void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.label; }

// PanelTest is already a gtest fixture. WithParamInterface adds only the parameter, where
// TestWithParam would bring in the Test base a second time.
class PanelButtonTest : public PanelTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PanelButtonTest, ClickWritesItsMessageThenRunsItsHandler) {
  // Nothing the SDK schedules arrives during the test: only the click's own lines show.
  Network().CallStatic<void>("latencyMs", 600000);
  // Both delays are 600000 ms, ten minutes, and are set before the click that could start them.
  Network().CallStatic<void>("showDurationMs", 600000);
  OpenScene();
  gui.Type("60300");
  // The log and the recorded calls are emptied after the scene has opened and the slot id is
  // typed, so that what is left belongs to the click alone.
  log.Clear();
  lumora::testing::Recorder().CallStatic<void>("reset");
  gui.Click(GetParam().label);
  EXPECT_EQ(log.Lines(), GetParam().lines);
  // The parameter is constant, so the placeholder is filled in on a copy.
  Lines calls = GetParam().calls;
  for (std::string& call : calls) {
    if (const auto at = call.find("{key}"); at != std::string::npos) {
      // The 5 is the length of "{key}". The expected call then holds the key in the recorder's
      // redacted form, never in plain text.
      call.replace(at, 5, Redacted(kPanelKey));
    }
  }
  EXPECT_EQ(RecordedCalls("navo.android."), calls);
}

// Texts are compared exactly, with their spelling and the missing "!" of the two Inter messages.
// No ad is loaded in these cases, so both ready queries answer false, while both show buttons
// still pass their request on to the SDK. "CloseBanner" logs nothing, which leaves its SDK call as
// the only trace of the click.
INSTANTIATE_TEST_SUITE_P(
    Buttons, PanelButtonTest,
    ::testing::Values(
        ButtonCase{"InitQuenda",
                   {"InitQuenda!", "调用init Android", "调用init Quenda", "调用InitializeSDK",
                    "调用init LumoraSdk"},
                   {"navo.android.base.ComponentHolder.setPlexa(true)",
                    "navo.android.base.ComponentHolder.setPlexaActivity(activity#1)",
                    "navo.android.LumoraSDKPlexa.initSdk(Main Camera, activity#1, 3234, {key})"}},
        ButtonCase{"LoadReward",
                   {"LoadReward !", "实现激励视频回调"},
                   {"navo.android.LumoraSDKPlexa.loadRewardAd(60300)"}},
        ButtonCase{"RewardIsReady",
                   {"RewardIsReady!", "qiv reward ad 60300 isReady: False"},
                   {"navo.android.LumoraSDKPlexa.isRewardAdReady(60300) -> false"}},
        ButtonCase{"RewardShow",
                   {"RewardShowClick!", "播放激励视频"},
                   {"navo.android.LumoraSDKPlexa.showRewardAd(60300)"}},
        ButtonCase{"LoadInter",
                   {"LoadInter!", "实现插屏广告回调", "调用Android插屏"},
                   {"navo.android.LumoraSDKPlexa.loadInterstitialAd(60300)"}},
        ButtonCase{"InterIsReady",
                   {"InterIsReady", "qiv interstitial ad 60300 isReady: False"},
                   {"navo.android.LumoraSDKPlexa.isInterstitialAdReady(60300) -> false"}},
        ButtonCase{"InterShow",
                   {"InterShow", "展示插屏广告"},
                   {"navo.android.LumoraSDKPlexa.showInterstitialAd(60300)"}},
        // The banner buttons write no click message.
        ButtonCase{"ShowBanner",
                   {"实现Banner广告回调"},
                   {"navo.android.BannerAdH.showAd(60300, 1, "
                    "proxy:navo.android.base.BannerAdListener#1)"}},
        ButtonCase{"CloseBanner", {}, {"navo.android.BannerAdH.destroyAd(60300)"}}),
    [](const auto& info) { return std::string(info.param.label); });

class InitClicksTest : public PanelTest, public ::testing::WithParamInterface<int> {};

// Handlers are added on each click and none are replaced, so after three clicks a single load is
// logged three times by the panel.
TEST_P(InitClicksTest, EachInitQuendaClickAddsTheHandlersOnceMore) {
  const int clicks = GetParam();
  OpenScene();
  for (int i = 0; i < clicks; ++i) gui.Click("InitQuenda");
  gui.Type("60300");
  gui.Click("LoadReward");
  // Settle lets the answer arrive before the next click; the show further down needs the load to
  // have finished.
  Settle();
  gui.Click("LoadInter");
  Settle();
  gui.Click("RewardShow");
  Settle();
  // Count and size() give unsigned numbers, so the parameter is converted once for all the
  // comparisons.
  const auto n = static_cast<std::size_t>(clicks);
  EXPECT_EQ(Count("qiv reward ad on load success , slotid: 60300"), n);
  EXPECT_EQ(Count("qiv interstitial ad on laod success, slotId:60300"), n);
  EXPECT_EQ(Count("qiv reward ad on show start , slotid: 60300"), n);
  EXPECT_EQ(Count("qiv reward ad on show finish , slotid: 60300 ,isReward: True"), n);
  // Repeated clicks are not swallowed: each one reaches initSdk again.
  EXPECT_EQ(RecordedCalls("navo.android.LumoraSDKPlexa.initSdk").size(), n);
}

INSTANTIATE_TEST_SUITE_P(Clicks, InitClicksTest, ::testing::Values(1, 2, 3));

TEST_F(PanelTest, BeforeInitQuendaThePanelLogsNoEventsButTheApiStillDoes) {
  OpenScene();
  // The SDK is initialised directly and not through the button, with the same object and app id
  // the panel uses. Callbacks therefore arrive, but the panel's handlers were never added.
  LMAds::InitializeSDK("Main Camera", "3234", kPanelKey);
  gui.Type("60300");
  gui.Click("LoadReward");
  Settle();
  // The list starts at the payload line and must match to the last line, so a panel line after it
  // would fail here too.
  EXPECT_EQ(From("get Android callback data: {\"functionName\":\"onLoad\",\"slotId\":\"60300\"}"),
            (Lines{"get Android callback data: {\"functionName\":\"onLoad\",\"slotId\":\"60300\"}",
                   "slotId: 60300 ,funcName: onLoad ,errMsg:  , isReward:",
                   "Plexa reward ad laod success！", "Vesk 接口层：广告加载成功"}));
  EXPECT_TRUE(PanelLines().empty());
}

// The flag changes the finish line alone; the events before and after it are the same in both
// cases.
struct RewardCase {
  bool rewarded;
  const char* finishLine;
};

void PrintTo(const RewardCase& c, std::ostream* out) {
  *out << (c.rewarded ? "rewarded" : "not rewarded");
}

class RewardRoadTest : public PanelTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardRoadTest, LoadReadyAndShowLogTheRewardedEventsInOrder) {
  Network().CallStatic<void>("setReward", GetParam().rewarded);
  OpenScene();
  gui.Click("InitQuenda");
  gui.Type("60300");
  // Readiness is asked three times: False before the load, True after it, and False again once the
  // show has used up the ad.
  gui.Click("RewardIsReady");
  gui.Click("LoadReward");
  Settle();
  gui.Click("RewardIsReady");
  gui.Click("RewardShow");
  Settle();
  gui.Click("RewardIsReady");
  EXPECT_EQ(PanelLines(), (Lines{
                              "qiv reward ad 60300 isReady: False",
                              "qiv reward ad on load success , slotid: 60300",
                              "qiv reward ad 60300 isReady: True",
                              "qiv reward ad on show start , slotid: 60300",
                              GetParam().finishLine,
                              "qiv reward ad 60300 isReady: False",
                          }));
}

INSTANTIATE_TEST_SUITE_P(
    Rewards, RewardRoadTest,
    ::testing::Values(
        RewardCase{true, "qiv reward ad on show finish , slotid: 60300 ,isReward: True"},
        RewardCase{false, "qiv reward ad on show finish , slotid: 60300 ,isReward: False"}),
    [](const auto& info) { return info.param.rewarded ? "Rewarded" : "NotRewarded"; });

TEST_F(PanelTest, FailedLoadsAndShowsLogTheirErrors) {
  OpenScene();
  gui.Click("InitQuenda");
  gui.Type("7");
  // The failure is set again before the second load that is meant to fail, this time with a text
  // outside ASCII that must reach the log unchanged.
  Network().CallStatic<void>("nextLoadFails", "no fill");
  gui.Click("LoadReward");
  Settle();
  // The load before this failed, so there is nothing to show, and the SDK's "ad not ready" must
  // come out through the show error handler.
  gui.Click("RewardShow");
  Settle();
  Network().CallStatic<void>("nextLoadFails", "网络错误");
  gui.Click("LoadInter");
  Settle();
  EXPECT_EQ(PanelLines(), (Lines{
                              "qiv reward ad on load error, slotid: 7 ,error: no fill",
                              "qiv reward ad on show error, slotid: 7 ,error: ad not ready",
                              "qiv interstitial ad on laod error, slotId:7 ,error: 网络错误",
                          }));
}

TEST_F(PanelTest, InterstitialShowLogsItsClickAndClose) {
  // With this set, a show also reports a click. The click line must come before the close, and the
  // panel writes no line for the opening of an interstitial.
  Network().CallStatic<void>("clickOnShow", true);
  OpenScene();
  gui.Click("InitQuenda");
  gui.Type("60300");
  gui.Click("LoadInter");
  Settle();
  gui.Click("InterIsReady");
  gui.Click("InterShow");
  Settle();
  EXPECT_EQ(PanelLines(), (Lines{
                              "qiv interstitial ad on laod success, slotId:60300",
                              "qiv interstitial ad 60300 isReady: True",
                              "qiv interstitial ad on clicked, slotId:60300",
                              "qiv interstitial ad on close, slotId:60300",
                          }));
}

TEST_F(PanelTest, BannerButtonsShowAtTheTopAndDestroy) {
  OpenScene();
  gui.Click("InitQuenda");
  gui.Type("60300");
  gui.Click("ShowBanner");
  Settle();
  EXPECT_EQ(Network().CallStatic<std::optional<std::string>>("bannerState", "60300"), "shown");
  // The 1 is the second argument the button's handler passes to showAd.
  EXPECT_EQ(Network().CallStatic<std::int32_t>("bannerPosition", "60300"), 1);
  gui.Click("CloseBanner");
  Settle();
  // A destroyed banner reports the text "none". An empty optional would not compare equal to it.
  EXPECT_EQ(Network().CallStatic<std::optional<std::string>>("bannerState", "60300"), "none");
  // The panel has no banner handlers.
  EXPECT_TRUE(PanelLines().empty());
}

// An empty slot id is not held back: the first load reaches the SDK with an empty argument.
TEST_F(PanelTest, SlotIdStartsEmptyAndIsWhatWasTypedOrSet) {
  OpenScene();
  EXPECT_EQ(panel->SlotId(), "");
  gui.Click("LoadReward");
  gui.Type("广告位-1");
  EXPECT_EQ(panel->SlotId(), "广告位-1");
  gui.Click("LoadReward");
  // The value is set from code, past the text field. A new frame has to be drawn before the
  // field's label can show it.
  panel->OnValueChanged("42");
  gui.Frame();
  EXPECT_EQ(gui.LastFrame().Nth(ControlKind::TextArea)->label, "42");
  gui.Click("LoadReward");
  // The three calls follow the three loads in order: before typing, after typing, and after the
  // value was set from code.
  EXPECT_EQ(RecordedCalls("navo.android.LumoraSDKPlexa.loadRewardAd"),
            (Lines{"navo.android.LumoraSDKPlexa.loadRewardAd()",
                   "navo.android.LumoraSDKPlexa.loadRewardAd(广告位-1)",
                   "navo.android.LumoraSDKPlexa.loadRewardAd(42)"}));
}

// Dear ImGui's own text input holds characters in 16 bits: the panel's
// field must still keep those outside the Basic Multilingual Plane, whether
// typed or set, and pass them to the SDK as they are.
TEST_F(PanelTest, SlotIdKeepsEveryCharacterTypedOrSetOnItsWayToTheSdk) {
  OpenScene();
  // The emoji needs two units in 16-bit text, so a field that kept single units would lose or
  // split it.
  gui.Type("a😀b");
  EXPECT_EQ(panel->SlotId(), "a😀b");
  gui.Click("LoadReward");

  panel->OnValueChanged("广告😀");
  gui.Frame();
  // Here the field starts with a value set from code. End moves the cursor behind the emoji, so
  // the typed "1" must land after it and leave the character whole.
  gui.Host().Click(*gui.LastFrame().Nth(ControlKind::TextArea));
  gui.Host().InjectKey(plexa::gui::Key::End);
  gui.Host().InjectText("1");
  // The injected click, key and text are worked off before the slot id is read.
  gui.FinishInput();
  EXPECT_EQ(panel->SlotId(), "广告😀1");
  EXPECT_EQ(gui.LastFrame().Nth(ControlKind::TextArea)->label, "广告😀1");
  gui.Click("LoadReward");

  EXPECT_EQ(RecordedCalls("navo.android.LumoraSDKPlexa.loadRewardAd"),
            (Lines{"navo.android.LumoraSDKPlexa.loadRewardAd(a😀b)",
                   "navo.android.LumoraSDKPlexa.loadRewardAd(广告😀1)"}));
}

TEST_F(PanelTest, StartAttachesTheConsoleToThePanelsObjectReusingOneThatIsThere) {
  // The object is built by hand because the console must be there before the panel is added.
  camera = plexa::CreateObject("Main Camera");
  auto existing = camera->AddComponent<LogComponent>();
  camera->AddComponent<AdsMain>();
  // The frame gives the panel its start, where it looks for a console.
  gui.Frame();
  EXPECT_EQ(camera->GetComponent<LogComponent>(), existing);
  std::size_t consoles = 0;
  for (const auto& component : camera->Components()) {
    // The cast gives null for other components, so each console adds one to the count. Equal
    // pointers alone would not reveal a second console behind the first.
    consoles += std::dynamic_pointer_cast<LogComponent>(component) != nullptr;
  }
  EXPECT_EQ(consoles, 1u);
  // The console keeps the panel's object alive across scene loads.
  EXPECT_TRUE(camera->IsPersistent());
}

TEST_F(PanelTest, ConsoleShowsThePanelsLines) {
  OpenScene();
  gui.Click("InitQuenda");
  gui.Click("Show Log");
  const Lines labels = gui.Labels();
  // front() on an empty list is undefined, so the test has to stop here if the console drew no
  // label.
  ASSERT_FALSE(labels.empty());
  // Only the end of the entry is fixed: the tag, then the click message, which is the first line
  // the panel logs. What stands before the tag is left open.
  EXPECT_TRUE(labels.front().ends_with("][tag]\r\nInitQuenda!\r\n")) << labels.front();
}

TEST_F(PanelTest, WithoutThePublisherKeySettingTheSdkGetsAnEmptyKeyAndAWarningNamesTheSetting) {
  // The setting is erased before the scene opens, so that neither the panel's start nor the click
  // can find it.
  plexa::Settings::Erase(SdkTools::AdsManager::kPubKeySetting);
  OpenScene();
  gui.Click("InitQuenda");
  EXPECT_EQ(Count(AdsMain::kMissingPubKeyLog), 1u);
  // A missing key does not stop the initialisation. The request goes out with the same arguments
  // as usual, the key alone being empty.
  EXPECT_EQ(RecordedCalls("navo.android.LumoraSDKPlexa.initSdk"),
            Lines{"navo.android.LumoraSDKPlexa.initSdk(Main Camera, activity#1, 3234, " +
                  Redacted("") + ")"});
}

TEST_F(PanelTest, RealActiveEventReachesTheAnalyticsSdkOnlyOnceItsBridgeHasAHandle) {
  OpenScene();
  gui.Click("InitQuenda");
  // The first click comes before any event was sent through Reporter, and its active event does
  // not arrive.
  EXPECT_EQ(Analytics().CallStatic<std::int32_t>("realActiveCount"), 0);
  Reporter::SendEvent("Game", "Start", "", "", "", "");
  gui.Click("InitQuenda");
  // The count is 1 after two clicks, not 2: the event of the first click is lost and not sent
  // later, once SendEvent has been called.
  EXPECT_EQ(Analytics().CallStatic<std::int32_t>("realActiveCount"), 1);
}

}  // namespace
