// The Android road end to end: requests through the APIs and clients into the
// stand-in SDK in a real VM, payloads back from the SDK's own thread through
// the host player's SendMessage, delivered on the main thread to the clients
// on the callback object, and up to the game's handlers.
#include <gtest/gtest.h>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/ads_api/lm_banner_ads.h>
#include <lumora/ads_api/lm_interstitial_ads.h>
#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/android/banner_ad.h>
#include <lumora/android/interstitial_ad.h>
#include <lumora/android/reward_ad.h>
#include <lumora/platform/engine/scene.h>

#include "java/standins.h"

namespace {

using lumora::testing::Network;
using lumora::testing::RecordedCalls;
using Lines = std::vector<std::string>;

// Starts the SDK on an object that carries the three clients, so each case begins with its first
// request. What the game's handlers receive is gathered in game as short texts.
class AndroidRoadTest : public lumora::testing::StandinTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, then the activity is installed, because InitializeSDK hands that
    // activity to the SDK.
    StandinTest::SetUp();
    InstallActivity();
    // The object has the name given to InitializeSDK below, so payloads from the SDK find the
    // clients here.
    auto camera = plexa::CreateObject("Main Camera");
    camera->AddComponent<RewardAd>();
    camera->AddComponent<InterstitialAd>();
    camera->AddComponent<BannerAd>();
    LMAds::InitializeSDK("Main Camera", "3234", "0123456789abcdef0123456789abcdef");
    // Drops the lines of the start, so that cases can compare the whole log with their own lines.
    log.Clear();
  }
  std::vector<std::string> game;
};

TEST_F(AndroidRoadTest, LoadedRewardedVideoReachesTheGameWithEveryLineInOrder) {
  LMRewardsAds::onLoadSuccessHandler.Add(LMRewardsAds::LMRewardAdsLoadSuccess::Of(
      [this](const std::string& unit) { game.push_back("loaded " + unit); }));
  LMRewardsAds::LoadRewardAd("Main Camera", "60300");
  Settle();
  // The first line comes from the request. The next three are the client's: the raw payload, its
  // summary and its message. The last two come from the layers above, on the way to the game's
  // handler.
  EXPECT_EQ(log.Lines(),
            (Lines{
                "实现激励视频回调",
                "get Android callback data: {\"functionName\":\"onLoad\",\"slotId\":\"60300\"}",
                "slotId: 60300 ,funcName: onLoad ,errMsg:  , isReward:",
                "Plexa reward ad laod success！",
                "Vesk 接口层：广告加载成功",
                "收到加载回调，向上层回传",
            }));
  EXPECT_EQ(game, Lines{"loaded 60300"});
  EXPECT_TRUE(LMRewardsAds::IsAdReady("Main Camera", "60300"));
}

TEST_F(AndroidRoadTest, ShowOfAReadyVideoEndsWithTheCloseHandlerAndTheReward) {
  std::vector<std::pair<std::string, bool>> closes;
  LMRewardsAds::onCloseHandler.Add(LMRewardsAds::LMRewardAdsDidClose::Of(
      [&](const std::string& unit, bool reward) { closes.emplace_back(unit, reward); }));
  LMRewardsAds::onShowHandler.Add(LMRewardsAds::LMRewardAdsDidShow::Of(
      [this](const std::string& unit) { game.push_back("shown " + unit); }));
  LMRewardsAds::LoadRewardAd("Main Camera", "60300");
  // The load has to come back before the play, since only a loaded video is ready to be shown.
  Settle();
  LMRewardsAds::PlayRewardAd("Main Camera", "60300");
  Settle();
  EXPECT_EQ(game, Lines{"shown 60300"});
  EXPECT_EQ(closes, (std::vector<std::pair<std::string, bool>>{{"60300", true}}));
  // Showing uses up the loaded video: ready after the load, not ready after the play.
  EXPECT_FALSE(LMRewardsAds::IsAdReady("Main Camera", "60300"));
}

TEST_F(AndroidRoadTest, RepeatedLoadsAndPlaysRaiseTheCloseListOnce) {
  int closes = 0;
  LMRewardsAds::onCloseHandler.Add(
      LMRewardsAds::LMRewardAdsDidClose::Of([&](const std::string&, bool) { ++closes; }));
  // The object name is empty here and "any" below, yet the answers arrive: they go to the object
  // named at InitializeSDK. Three loads must not hang three handlers on the client's list, or one
  // close would count three times.
  for (int i = 0; i < 3; ++i) LMRewardsAds::LoadRewardAd("", "60300");
  Settle();
  LMRewardsAds::PlayRewardAd("any", "60300");
  Settle();
  LMRewardsAds::PlayRewardAd("any", "60300");  // not ready any more: a show error
  Settle();
  EXPECT_EQ(closes, 1);
  // Looks at the client's list itself: one handler after three loads and two plays.
  EXPECT_EQ(RewardAd::onShowFinishHandler.Size(), 1u);
}

TEST_F(AndroidRoadTest, ScriptedLoadErrorReachesTheLoadErrorHandler) {
  LMRewardsAds::onLoadErrorHandler.Add(LMRewardsAds::LMRewardAdsLoadError::Of(
      [this](const std::string& unit, const std::string& error) {
        game.push_back(unit + ": " + error);
      }));
  Network().CallStatic<void>("nextLoadFails", "无广告填充");
  LMRewardsAds::LoadRewardAd("Main Camera", "60300");
  Settle();
  EXPECT_EQ(game, Lines{"60300: 无广告填充"});
  const Lines lines = log.Lines();
  // Searches for the one summary line instead of comparing the whole log, as only the error text
  // matters here.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "slotId: 60300 ,funcName: onLoadError ,errMsg: 无广告填充 , isReward:"),
            lines.end());
}

TEST_F(AndroidRoadTest, IsReadyAloneWiresNothing) {
  LMRewardsAds::onLoadSuccessHandler.Add(LMRewardsAds::LMRewardAdsLoadSuccess::Of(
      [this](const std::string& unit) { game.push_back(unit); }));
  // Asking for readiness must not connect the client's lists to the game's lists; a load through
  // LMRewardsAds does that.
  EXPECT_FALSE(LMRewardsAds::IsAdReady("Main Camera", "60300"));
  RewardAd::LoadAd("60300");  // the client alone: no wiring
  Settle();
  EXPECT_TRUE(game.empty());
  // The payload did arrive, but the client's own message is the last line: no upper layer took it
  // further.
  EXPECT_EQ(log.Lines().back(), "Plexa reward ad laod success！");
}

TEST_F(AndroidRoadTest, InterstitialLoadsShowsAndCloses) {
  LMInterstitialAds::onLoadSuccessHandler.Add(LMInterstitialAds::LMInterAdsLoadSuccess::Of(
      [this](const std::string& unit) { game.push_back("loaded " + unit); }));
  LMInterstitialAds::onCloseHandler.Add(LMInterstitialAds::LMInterAdsDidClose::Of(
      [this](const std::string& unit) { game.push_back("closed " + unit); }));
  LMInterstitialAds::LoadAd("Main Camera", "60300");
  // Read before settling, so these are the lines the request writes itself, without an answer from
  // the SDK.
  const Lines requested = log.Lines();
  EXPECT_EQ(requested, (Lines{"实现插屏广告回调", "调用Android插屏"}));
  Settle();
  EXPECT_TRUE(LMInterstitialAds::IsAdReady("Main Camera", "60300"));
  // The second comparison is to start with the show request, not with the lines of the load.
  log.Clear();
  LMInterstitialAds::ShowAd("Main Camera", "60300");
  Settle();
  EXPECT_EQ(game, (Lines{"loaded 60300", "closed 60300"}));
  EXPECT_EQ(log.Lines(),
            (Lines{
                "展示插屏广告",
                "get Android callback data: {\"functionName\":\"onAdClosed\",\"slotId\":\"60300\"}",
                "slotId: 60300 ,funcName: onAdClosed ,errMsg: ",
                "Plexa interstital ad closed！",
                "Vesk 接口层：广告加载成功",
                "收到加载回调，向上层回传",
            }));
}

TEST_F(AndroidRoadTest, BannerShownAtTheTopThenDestroyed) {
  LMBannerAds::onLoadSuccessHandler.Add(LMBannerAds::LMBannerAdsLoadSuccess::Of(
      [this](const std::string& unit) { game.push_back("banner " + unit); }));
  LMBannerAds::onCloseHandler.Add(LMBannerAds::LMBannerAdsDidClose::Of(
      [this](const std::string& unit) { game.push_back("banner closed " + unit); }));
  // No separate load is needed: the show alone brings the loaded event. POSTION_TOP reaches the
  // SDK as 1, which the position and the recorded call below both confirm.
  LMBannerAds::ShowAd("", "60300", BannerAd::POSTION_TOP);
  Settle();
  EXPECT_EQ(Network().CallStatic<std::int32_t>("bannerPosition", "60300"), 1);
  EXPECT_EQ(Network().CallStatic<std::optional<std::string>>("bannerState", "60300"), "shown");
  // The close event the game hears is the SDK's answer to this destroy.
  LMBannerAds::DestroyAd("", "60300");
  Settle();
  EXPECT_EQ(game, (Lines{"banner 60300", "banner closed 60300"}));
  EXPECT_EQ(
      RecordedCalls("navo.android.BannerAdH."),
      (Lines{"navo.android.BannerAdH.showAd(60300, 1, proxy:navo.android.base.BannerAdListener#1)",
             "navo.android.BannerAdH.destroyAd(60300)"}));
}

TEST_F(AndroidRoadTest, ClientsConstructTheirJavaInstancesOnceEach) {
  const auto recorder = lumora::testing::Recorder();
  // The expectation is relative, so instances constructed before this point do not count.
  const int before =
      recorder.CallStatic<std::int32_t>("constructed", "navo.android.LumoraSDKPlexa");
  RewardAd::IsReady("1");
  RewardAd::LoadAd("1");
  RewardAd::LoadAd("2");
  InterstitialAd::IsReady("1");  // a second instance of its own
  // Four calls, two instances: the three reward calls share one, and the interstitial client adds
  // its own.
  EXPECT_EQ(recorder.CallStatic<std::int32_t>("constructed", "navo.android.LumoraSDKPlexa"),
            before + 2);
  BannerAd::DestroyAd("9");  // before any show: constructs, then destroys
  // 5 is none of the two named positions used in these tests; it is passed on unchanged, while
  // POSTION_BOTTOM arrives as 2.
  BannerAd::ShowAd("9", 5);
  BannerAd::ShowAd("9", BannerAd::POSTION_BOTTOM);
  EXPECT_EQ(recorder.CallStatic<std::int32_t>("constructed", "navo.android.BannerAdH"), 1);
  // The one BannerAdH serves all three calls, but each show passes a new listener proxy, numbered
  // 1 and 2.
  EXPECT_EQ(
      RecordedCalls("navo.android.BannerAdH."),
      (Lines{"navo.android.BannerAdH.destroyAd(9)",
             "navo.android.BannerAdH.showAd(9, 5, proxy:navo.android.base.BannerAdListener#1)",
             "navo.android.BannerAdH.showAd(9, 2, proxy:navo.android.base.BannerAdListener#2)"}));
}

TEST_F(AndroidRoadTest, ListenerProxyCallsFromJavaDoNothing) {
  BannerAd::onLoadSuccessHandler.Add(
      BannerAd::OnLoadSuccess::Of([this](const std::string& unit) { game.push_back(unit); }));
  BannerAd::ShowAd("60300", 1);
  // Waits for the SDK thread without a frame step, so the payload is sent but not yet delivered;
  // Settle would hide that difference.
  ASSERT_TRUE(Network().CallStatic<bool>("awaitIdle", 5000));
  // The listener heard onAdLoaded on the SDK thread; only the payload counts.
  EXPECT_TRUE(game.empty());
  const std::size_t linesBefore = log.Lines().size();
  // The step delivers the waiting payload on the main thread, and only then does the game's
  // handler run.
  plexa::Engine::Step();
  EXPECT_EQ(game, Lines{"60300"});
  EXPECT_EQ(log.Lines().size(), linesBefore + 3);  // payload, summary, client message
}

}  // namespace
