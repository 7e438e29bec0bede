// The ad APIs' wiring onto the Android clients' lists and their callbacks,
// through the public surface: a request wires its API before it makes its
// Java call, which fails here, where no Java VM runs; payloads come through
// message delivery.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumora/ads_api/lm_banner_ads.h>
#include <lumora/ads_api/lm_interstitial_ads.h>
#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/android/banner_ad.h>
#include <lumora/android/interstitial_ad.h>
#include <lumora/android/reward_ad.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/messages.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/java/exception.h>

#include "api_game_recorder.h"
#include "log_capture.h"

namespace {

// One wiring request of each API: its Java call fails after the wiring.
void LoadReward() {
  // The macro swallows the expected failure, so the caller carries on with the API wired. No
  // exception, or one of another type, fails the test.
  EXPECT_THROW(LMRewardsAds::LoadRewardAd("AdsObject", "1"), plexa::java::Error);
}
void PlayReward() {
  // Playing wires the close list just as loading does, so either request may come first.
  EXPECT_THROW(LMRewardsAds::PlayRewardAd("AdsObject", "1"), plexa::java::Error);
}
void LoadInterstitial() {
  EXPECT_THROW(LMInterstitialAds::LoadAd("AdsObject", "1"), plexa::java::Error);
}
void ShowInterstitial() {
  // Showing wires the interstitial API by itself; no load has to come before it.
  EXPECT_THROW(LMInterstitialAds::ShowAd("AdsObject", "1"), plexa::java::Error);
}
void ShowBanner() { EXPECT_THROW(LMBannerAds::ShowAd("AdsObject", "1", 1), plexa::java::Error); }

using Lines = std::vector<std::string>;

// The fixture attaches the three Android clients alone and follows a payload from message delivery
// through client and API to the game. The handler lists are static and are not emptied here, so
// tests that expect exact sizes need lists that nothing has wired earlier in the process.
class ApiWiringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto object = plexa::CreateObject("AdsObject");
    object->AddComponent<RewardAd>();
    object->AddComponent<InterstitialAd>();
    object->AddComponent<BannerAd>();
  }
  // Sends one payload and runs one engine step, which delivers it. The log is cleared first, so
  // the result holds the lines of this delivery alone, the client's own included.
  Lines Deliver(const char* method, const std::string& payload) {
    log.Clear();
    plexa::SendMessage("AdsObject", method, payload);
    plexa::Engine::Step();
    return log.Lines();
  }
  // The lines after the client's own lines (the API's part of the road).
  static Lines After(const Lines& lines, const std::string& clientMessage) {
    // Cuts after the first match. With the client's lines {a, b} and the API's {c}, asking for b
    // gives {c}.
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == clientMessage) return Lines(lines.begin() + i + 1, lines.end());
    // A marker instead of an empty list, so that a client message that never came cannot pass for
    // an API that logged nothing.
    return {"<client message missing>"};
  }

  lumora::testing::LogCapture log;
  std::vector<std::string> game;
  // Has to stay below the vector it is built on, because members are initialised in the order of
  // their declaration.
  lumora::testing::ListRecorder gameRecorder{game};
};

// Counts equal handlers instead of stopping at the first, so a handler wired twice gives 2.
template <class List, class Handler>
int CountOf(const List& list, const Handler& handler) {
  int n = 0;
  for (const auto& h : list.Snapshot()) n += (h == handler);
  return n;
}

TEST_F(ApiWiringTest, RepeatedWiringLeavesOneEntryLastAndKeepsEarlierOnes) {
  // Kept in a variable so that the entry can be recognised later by comparison.
  const auto early = RewardAd::OnShowFinish::Of(
      [this](const std::string& s, bool) { game.push_back("early " + s); });
  RewardAd::onShowFinishHandler.Add(early);
  for (int i = 0; i < 3; ++i) LoadReward();
  for (int i = 0; i < 2; ++i) PlayReward();
  // A handler made from the same function compares equal to the one the wiring added, which lets
  // the test find that entry from outside.
  const RewardAd::OnShowFinish api(&LMRewardsAds::rewardOnClose);
  EXPECT_EQ(CountOf(RewardAd::onShowFinishHandler, api), 1);
  // Five requests on top of the early handler give two entries, not six. This is fatal on failure
  // because the next lines read indexes 0 and 1.
  ASSERT_EQ(RewardAd::onShowFinishHandler.Size(), 2u);
  EXPECT_TRUE(RewardAd::onShowFinishHandler.Snapshot()[0] == early);
  EXPECT_TRUE(RewardAd::onShowFinishHandler.Snapshot()[1] == api);
  EXPECT_EQ(CountOf(RewardAd::onLoadSuccessHandler,
                    RewardAd::OnLoadSuccess(&LMRewardsAds::rewardLoadSuccess)),
            1);
  EXPECT_EQ(CountOf(RewardAd::onShowErrorHandler,
                    RewardAd::OnShowError(&LMRewardsAds::rewardOnShowError)),
            1);

  // A handler added after the wiring ends up before the API entry at the next wiring.
  const auto late = RewardAd::OnShowFinish::Of([](const std::string&, bool) {});
  RewardAd::onShowFinishHandler.Add(late);
  PlayReward();
  // The list goes from early, api, late to early, late, api: the API's entry moves to the end, and
  // the others keep their order.
  EXPECT_TRUE(RewardAd::onShowFinishHandler.Snapshot().back() == api);
}

TEST_F(ApiWiringTest, CloseReachesTheGameOnceWithTheRewardFlag) {
  // Five wirings before a single close: if they piled up, the game would hear the close more than
  // once.
  for (int i = 0; i < 3; ++i) LoadReward();
  for (int i = 0; i < 2; ++i) PlayReward();
  std::vector<std::pair<std::string, bool>> closes;
  LMRewardsAds::onCloseHandler.Add(LMRewardsAds::LMRewardAdsDidClose::Of(
      [&](const std::string& unit, bool reward) { closes.emplace_back(unit, reward); }));
  // The flag travels as the text "true" and has to arrive at the game as a bool.
  const Lines lines = Deliver("AndroidRewardAdsCallBack",
                              R"({"functionName":"onFinish","slotId":"60300","isReward":"true"})");
  EXPECT_EQ(After(lines, "Plexa reward ad closed！"),
            (Lines{"Vesk 接口层：广告已经关闭", "收到加载回调，向上层回传"}));
  EXPECT_EQ(closes, (std::vector<std::pair<std::string, bool>>{{"60300", true}}));
}

TEST_F(ApiWiringTest, EveryRewardEventMapsToItsApiMessageAndList) {
  LoadReward();
  // With game handlers in place, the API logs its second line, the one about passing the event on,
  // after its own message.
  lumora::testing::RecordRewardEvents(gameRecorder);
  struct Case {
    std::string payload, clientMessage, apiMessage, game;
  };
  const Case cases[] = {
      {R"({"functionName":"onLoad","slotId":"1"})", "Plexa reward ad laod success！",
       "Vesk 接口层：广告加载成功", "load 1"},
      {R"({"functionName":"onLoadError","slotId":"1","error":"e1"})",
       "Plexa reward ad laod error！", "Vesk 接口层：广告加载失败", "loadError 1 e1"},
      {R"({"functionName":"onStart","slotId":"1"})", "Plexa reward ad show success！",
       "Vesk 接口层：广告已经展示", "show 1"},
      {R"({"functionName":"onShowError","slotId":"1","error":"e2"})",
       "Plexa reward ad show error！", "Vesk 接口层：广告播放错误", "showError 1 e2"},
  };
  for (const auto& c : cases) {
    // Emptied for each row, so the comparison below also catches an event that raised a second
    // list.
    game.clear();
    EXPECT_EQ(After(Deliver("AndroidRewardAdsCallBack", c.payload), c.clientMessage),
              (Lines{c.apiMessage, "收到加载回调，向上层回传"}))
        << c.payload;
    EXPECT_EQ(game, std::vector<std::string>{c.game});
  }
}

// No game handler is added here, so the API's second line must be absent. The finish payload also
// leaves out its reward flag and still gets through to the API.
TEST_F(ApiWiringTest, EventWithoutGameHandlerLogsOnlyTheFirstMessage) {
  LoadReward();
  ShowInterstitial();
  ShowBanner();
  struct Case {
    const char* method;
    std::string payload, clientMessage, apiMessage;
  };
  const Case cases[] = {
      {"AndroidRewardAdsCallBack", R"({"functionName":"onFinish","slotId":"1"})",
       "Plexa reward ad closed！", "Vesk 接口层：广告已经关闭"},
      {"AndroidInterstitialAdsCallBack", R"({"functionName":"onAdClicked","slotId":"1"})",
       "Plexa interstital ad clicked！", "Vesk 接口层：广告加载成功"},
      {"AndroidBannerAdsCallBack", R"({"functionName":"onAdClicked","slotId":"1"})",
       "Plexa banner ad clicked！", "Vesk 接口层：广告被点击"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(After(Deliver(c.method, c.payload), c.clientMessage), Lines{c.apiMessage})
        << c.payload;
}

TEST_F(ApiWiringTest, InterstitialAndBannerEventsReachTheirApiLists) {
  LoadInterstitial();
  ShowInterstitial();
  for (int i = 0; i < 3; ++i) ShowBanner();
  // The label replaces the recorder's text for a load error, which is why the entry below reads
  // "inter error 60300 no fill".
  lumora::testing::RecordInterstitialEvents(gameRecorder, {.interLoadError = "inter error"});
  lumora::testing::RecordBannerEvents(gameRecorder);

  EXPECT_EQ(After(Deliver("AndroidInterstitialAdsCallBack",
                          R"({"functionName":"onAdClosed","slotId":"60300"})"),
                  "Plexa interstital ad closed！"),
            (Lines{"Vesk 接口层：广告加载成功", "收到加载回调，向上层回传"}));
  Deliver("AndroidInterstitialAdsCallBack",
          R"({"functionName":"onError","slotId":"60300","error":"no fill"})");
  EXPECT_EQ(After(Deliver("AndroidBannerAdsCallBack",
                          R"({"functionName":"onAdClosed","slotId":"60300"})"),
                  "Plexa banner ad closed！"),
            (Lines{"Vesk 接口层：广告关闭", "收到加载回调，向上层回传"}));
  Deliver("AndroidBannerAdsCallBack", R"({"functionName":"onAdLoaded","slotId":"7"})");
  // Four deliveries, four entries in the order of sending. For the two whose log lines are not
  // looked at, this is the check that they arrived.
  EXPECT_EQ(game, (std::vector<std::string>{"inter close 60300", "inter error 60300 no fill",
                                            "banner close 60300", "banner load 7"}));
}

// An interstitial load logs "实现插屏广告回调" and "调用Android插屏", then wires
// its API onto the client's lists, then makes the Java call.
TEST_F(ApiWiringTest, AnInterstitialLoadLogsBothLinesBeforeItWires) {
  Lines seen;
  // The handler runs while the line is being logged, so the list size it appends is the one at
  // that moment and not after the load.
  const auto handler = plexa::Log::MessageEvent::HandlerType::Of(
      [&seen](const std::string& message, const std::string&, plexa::LogType) {
        if (message == "实现插屏广告回调" || message == "调用Android插屏") {
          seen.push_back(message + ", wired " +
                         std::to_string(InterstitialAd::onLoadSuccessHandler.Size()));
        }
      });
  plexa::Log::messageReceived().Add(handler);
  LoadInterstitial();
  // The handler refers to a local vector, so it has to leave the static event before the test
  // returns.
  plexa::Log::messageReceived().Remove(handler);
  // Had the wiring come between the two lines, the second would read "wired 1".
  EXPECT_EQ(seen, (Lines{"实现插屏广告回调, wired 0", "调用Android插屏, wired 0"}));
  EXPECT_EQ(InterstitialAd::onLoadSuccessHandler.Size(), 1u);
}

// Destroying a banner counts with the two queries here: none of them wires, so a client event ends
// at the client.
TEST_F(ApiWiringTest, ReadinessQueriesDoNotWire) {
  EXPECT_THROW(LMRewardsAds::IsAdReady("AdsObject", "1"), plexa::java::Error);
  EXPECT_THROW(LMInterstitialAds::IsAdReady("AdsObject", "1"), plexa::java::Error);
  EXPECT_THROW(LMBannerAds::DestroyAd("AdsObject", "1"), plexa::java::Error);
  // This goes on the API's list, not the client's. It would run only if the API had been wired to
  // the client.
  LMRewardsAds::onLoadSuccessHandler.Add(LMRewardsAds::LMRewardAdsLoadSuccess::Of(
      [this](const std::string& u) { game.push_back(u); }));
  const Lines lines =
      Deliver("AndroidRewardAdsCallBack", R"({"functionName":"onLoad","slotId":"60300"})");
  EXPECT_EQ(lines.back(), "Plexa reward ad laod success！");
  EXPECT_TRUE(game.empty());
  EXPECT_EQ(InterstitialAd::onAdClosedHandler.Size(), 0u);
  EXPECT_EQ(BannerAd::onAdClosedHandler.Size(), 0u);
}

TEST_F(ApiWiringTest, GameHandlerThatThrowsEndsTheRaise) {
  LoadReward();
  // The order of adding matters: the throwing handler comes first, so the second one can show
  // whether the raise went on.
  LMRewardsAds::onLoadSuccessHandler.Add(LMRewardsAds::LMRewardAdsLoadSuccess::Of(
      [](const std::string&) { throw std::runtime_error("handler failed"); }));
  LMRewardsAds::onLoadSuccessHandler.Add(LMRewardsAds::LMRewardAdsLoadSuccess::Of(
      [this](const std::string& u) { game.push_back(u); }));
  const Lines lines =
      Deliver("AndroidRewardAdsCallBack", R"({"functionName":"onLoad","slotId":"60300"})");
  // The exception leaves the API and the client and is caught at message delivery, which logs it
  // as the last line. Step returns normally, so the test can still read the log.
  EXPECT_EQ(lines.back(), "SendMessage: AdsObject.AndroidRewardAdsCallBack threw: handler failed");
  EXPECT_TRUE(game.empty());
}

}  // namespace
