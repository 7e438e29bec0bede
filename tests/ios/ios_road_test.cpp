// The iOS configuration end to end: the game calls the ad APIs, the requests
// reach the desktop stand-in of the iOS native SDK through the C seam, the
// stand-in answers from its own thread with iOS payloads, and the events
// reach the game's handlers through the receivers and the APIs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/ads_api/lm_banner_ads.h>
#include <lumora/ads_api/lm_interstitial_ads.h>
#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/ios/ios_native_sdk.h>
#include <lumora/ios/lm_banner_ads_client_ios.h>
#include <lumora/ios/lm_interstitial_ads_client_ios.h>
#include <lumora/ios/lm_reward_ads_client_ios.h>
#include <lumora/ios/lumora_ios_native.h>
#include <lumora/ios/standin/ios_sdk_standin.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/messages.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/road/ad_road.h>

#include "api_game_recorder.h"
#include "attached_components.h"
#include "ios_standin_road.h"
#include "log_capture.h"

namespace {

using namespace std::chrono_literals;
using IOSSdk::Standin::BannerState;
using IOSSdk::Standin::Network;
using IOSSdk::Standin::Recorder;
using Lines = std::vector<std::string>;
using Texts = std::vector<std::string>;

// A made-up publisher key of the right shape; the test's own, never the library's.
const std::string kPubKey = "5f0c1e2d3b4a59687766554433221100";

class IosRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lumora::testing::UseIosStandinRoad();
    lumora::UseAdRoad().AttachClients(plexa::CreateObject("AdsObject"));
    // The two texts end the recorded close lines, as in "close 60300 rewarded".
    lumora::testing::RecordApiEvents(gameRecorder,
                                     {.rewarded = "rewarded", .notRewarded = "not rewarded"});
  }

  void TearDown() override {
    // Runs after every test, so any path that writes the publisher key to the log fails the test
    // that took it.
    for (const auto& line : log.Lines())
      EXPECT_EQ(line.find(kPubKey), std::string::npos) << "key in the log: " << line;
  }

  void Init() { ASSERT_TRUE(LMAds::InitializeSDK("AdsObject", "3234", kPubKey)); }

  // Lets the stand-in send what it scheduled and the engine deliver it,
  // until the game has seen `count` events in all.
  void Settle(std::size_t count) {
    const bool done = plexa::Engine::RunUntil(
        [&] { return Network::Pending() == 0 && game.size() >= count; }, 5s);
    ASSERT_TRUE(done) << "game saw " << game.size() << " of " << count;
    // One more step delivers whatever is still queued, so an event too many appears in game and
    // fails the comparison that follows.
    plexa::Engine::Step();
  }

  // Requests logged and calls made between a mark and now.
  Lines LogSince(std::size_t mark) const {
    // The mark is an earlier size of the log. It holds only while the log is not cleared in
    // between; after a Clear it could lie beyond the end.
    const Lines all = log.Lines();
    return Lines(all.begin() + static_cast<std::ptrdiff_t>(mark), all.end());
  }

  lumora::testing::LogCapture log;
  Texts game;
  // Built on a reference to game, so it must be declared after it.
  lumora::testing::ListRecorder gameRecorder{game};
};

TEST_F(IosRoadTest, InitHandsTheSdkTheCallbackObjectAppIdAndKey) {
  Init();
  EXPECT_EQ(log.Lines(), Lines{"调用InitializeSDK"});
  // The recorder keeps the key in redacted form only. The expected text goes through the same
  // function, so a failing comparison does not print the key.
  EXPECT_EQ(Recorder::Calls(),
            Texts{"initSdk(AdsObject, 3234, " + Recorder::Redacted(kPubKey) + ")"});
  EXPECT_EQ(Network::CallbackObject(), "AdsObject");
  EXPECT_EQ(Network::AppId(), "3234");
  EXPECT_EQ(Network::PublisherKeyRedacted(), Recorder::Redacted(kPubKey));
  EXPECT_EQ(lumora::SelectedAdPlatform(), lumora::AdPlatform::iOS);
}

TEST_F(IosRoadTest, LoadThenPlayWithRewardReachTheGame) {
  Init();
  // Removes the init line, so that the request's own line has index 0 and LogSince(1) below starts
  // at the answer.
  log.Clear();
  LMRewardsAds::LoadRewardAd("AdsObject", "60300");
  EXPECT_EQ(log.Lines(), Lines{"实现激励视频回调"});
  Settle(1);
  const std::string loaded = R"({"callbackFunc":"AdLoadSuccess","unitIdKey":"60300"})";
  // One event passes two layers: seven lines from the receiver's parse step, then two from the API
  // that hands it to the game.
  EXPECT_EQ(LogSince(1),
            (Lines{"收到加载回调，向上层回传", "回调数据为:" + loaded, "进入了方法",
                   "传入的data为:" + loaded, "解析的dic为:" + loaded,
                   "unitId:60300,funcName:AdLoadSuccess,errMsg:", "Plexa激励视频加载成功！",
                   "Vesk 接口层：广告加载成功", "收到加载回调，向上层回传"}));
  EXPECT_EQ(game, Texts{"load 60300"});

  EXPECT_TRUE(LMRewardsAds::IsAdReady("AdsObject", "60300"));
  // Readiness belongs to the unit id: loading 60300 makes no other unit ready.
  EXPECT_FALSE(LMRewardsAds::IsAdReady("AdsObject", "other"));
  const std::size_t mark = log.Lines().size();
  LMRewardsAds::PlayRewardAd("AdsObject", "60300");
  EXPECT_EQ(LogSince(mark), Lines{"播放激励视频"});
  // Three in all: the load from before, then the show and the close of this play.
  Settle(3);
  EXPECT_EQ(game, (Texts{"load 60300", "show 60300", "close 60300 rewarded"}));
  // Showing uses the ad up; the unit must be loaded again before the next play.
  EXPECT_FALSE(LMRewardsAds::IsAdReady("AdsObject", "60300"));

  // Queries are recorded with their answers, so this list also proves that each IsAdReady went to
  // the SDK and was not answered from a cached value.
  EXPECT_EQ(
      Recorder::Calls(),
      (Texts{"initSdk(AdsObject, 3234, " + Recorder::Redacted(kPubKey) + ")", "loadRewardAd(60300)",
             "isRewardAdReady(60300) -> true", "isRewardAdReady(other) -> false",
             "showRewardAd(60300)", "isRewardAdReady(60300) -> false"}));
  EXPECT_EQ(
      Recorder::Reports(),
      (Texts{
          "SendMessage(AdsObject, OCRewardAdsCallBack, " + loaded + ")",
          R"(SendMessage(AdsObject, OCRewardAdsCallBack, {"callbackFunc":"AdDidOpen","unitIdKey":"60300"}))",
          R"(SendMessage(AdsObject, OCRewardAdsCallBack, {"callbackFunc":"AdDidClose","unitIdKey":"60300","shouldReward":"true"}))"}));
}

TEST_F(IosRoadTest, ShowWithoutRewardClosesWithFalse) {
  // With a rate of zero no show earns the reward, yet the same three events arrive; only the
  // close's flag differs.
  Network::SetRewardRate(0);
  Init();
  LMRewardsAds::LoadRewardAd("AdsObject", "7");
  Settle(1);
  LMRewardsAds::PlayRewardAd("AdsObject", "7");
  Settle(3);
  EXPECT_EQ(game.back(), "close 7 not rewarded");
}

TEST_F(IosRoadTest, InterstitialLoadShowAndCloseReachTheGame) {
  // Makes the show send a click as well. The game then sees load, click and close, three events,
  // with no entry for the opening, because the interstitial receiver has no list for AdDidOpen.
  Network::SetClickOnShow(true);
  Init();
  log.Clear();
  LMInterstitialAds::LoadAd("AdsObject", "60300");
  // The iOS road leaves out the line that names the Android call.
  EXPECT_EQ(log.Lines(), Lines{"实现插屏广告回调"});
  Settle(1);
  EXPECT_TRUE(LMInterstitialAds::IsAdReady("AdsObject", "60300"));
  // Rewarded and interstitial ads of one unit id are separate ads.
  EXPECT_FALSE(LMRewardsAds::IsAdReady("AdsObject", "60300"));
  const std::size_t mark = log.Lines().size();
  LMInterstitialAds::ShowAd("AdsObject", "60300");
  EXPECT_EQ(LogSince(mark), Lines{"展示插屏广告"});
  Settle(3);
  EXPECT_EQ(game, (Texts{"inter load 60300", "inter click 60300", "inter close 60300"}));
  // The last four lines belong to the close: summary and outcome from the receiver, then the API's
  // two.
  const Lines tail = LogSince(log.Lines().size() - 4);
  EXPECT_EQ(tail, (Lines{"unitId:60300,funcName:AdDidClose,errMsg:", "插屏广告已经关闭！",
                         "Vesk 接口层：广告加载成功", "收到加载回调，向上层回传"}));
  // Index 0 is initSdk. The show is the last call because the readiness queries came before it.
  EXPECT_EQ(Recorder::Calls()[1], "loadInterstitialAd(60300)");
  EXPECT_EQ(Recorder::Calls().back(), "showInterstitialAd(60300)");
}

TEST_F(IosRoadTest, BannerShowClickAndDestroyReachTheGame) {
  Init();
  log.Clear();
  LMBannerAds::ShowAd("AdsObject", "60300", 2);
  EXPECT_EQ(log.Lines(), Lines{"实现Banner广告回调"});
  Settle(1);
  EXPECT_EQ(Network::BannerStateOf("60300"), BannerState::Shown);
  EXPECT_EQ(Network::BannerPosition("60300"), 2);
  ASSERT_TRUE(Network::ClickBanner("60300"));
  Settle(2);
  const std::size_t mark = log.Lines().size();
  LMBannerAds::DestroyAd("AdsObject", "60300");
  // The destroy request writes no line of its own; what the log gains comes with the close event,
  // after the next Settle.
  EXPECT_EQ(LogSince(mark), Lines{});
  Settle(3);
  EXPECT_EQ(game, (Texts{"banner load 60300", "banner click 60300", "banner close 60300"}));
  EXPECT_EQ(Network::BannerStateOf("60300"), BannerState::None);
  EXPECT_EQ(LogSince(log.Lines().size() - 3),
            (Lines{"Banner广告已经关闭！", "Vesk 接口层：广告关闭", "收到加载回调，向上层回传"}));
  // Positions are handed on unchanged, whatever their value.
  LMBannerAds::ShowAd("AdsObject", "top", 1);
  LMBannerAds::ShowAd("AdsObject", "odd", 0);
  EXPECT_EQ(Network::BannerPosition("top"), 1);
  EXPECT_EQ(Network::BannerPosition("odd"), 0);
  // The calls in order: 0 initSdk, 1 show, 2 destroy, 3 the show of "top", 4 the show of "odd".
  EXPECT_EQ(Recorder::Calls()[1], "showBannerAd(60300, 2)");
  EXPECT_EQ(Recorder::Calls()[2], "destroyBannerAd(60300)");
  EXPECT_EQ(Recorder::Calls()[4], "showBannerAd(odd, 0)");
}

TEST_F(IosRoadTest, ScriptedLoadErrorsReachTheGameWithTheirText) {
  Init();
  // Scripted errors are used up in order, one per load and whatever the format: the rewarded load
  // takes the first, the banner takes the second.
  Network::NextLoadFails("network down");
  Network::NextLoadFails("服务器错误");
  LMRewardsAds::LoadRewardAd("AdsObject", "60300");
  LMBannerAds::ShowAd("AdsObject", "b1", 1);
  Settle(2);
  Network::SetFillRate(0);
  LMInterstitialAds::LoadAd("AdsObject", "i1");
  Settle(3);
  EXPECT_EQ(game, (Texts{"loadError 60300 network down", "banner loadError b1 服务器错误",
                         "inter loadError i1 no fill"}));
  EXPECT_FALSE(LMRewardsAds::IsAdReady("AdsObject", "60300"));
  EXPECT_EQ(Network::BannerStateOf("b1"), BannerState::None);
}

TEST_F(IosRoadTest, ShowOfAnAdThatIsNotReadyFailsToOpen) {
  Init();
  LMRewardsAds::PlayRewardAd("AdsObject", "60300");
  // Waits for the first failure before the second request, which fixes the order of the two
  // entries compared below.
  Settle(1);
  // The interstitial receiver raises a failure to open on its load-error list.
  LMInterstitialAds::ShowAd("AdsObject", "60300");
  Settle(2);
  EXPECT_EQ(game, (Texts{"showError 60300 ad not ready", "inter loadError 60300 ad not ready"}));
}

TEST_F(IosRoadTest, ConversionDataGoesToTheSdkUnchanged) {
  const std::string data = R"({"af_status":"Organic","is_first_launch":true})";
  // Sent without an init before it: this call does not depend on one. The log line names the call
  // and leaves the data out.
  LMAds::SetAppsFlyerConversionData(data);
  EXPECT_EQ(log.Lines(), Lines{"调用SetAppsFlyerConversionData"});
  EXPECT_EQ(Network::ConversionData(), data);
  EXPECT_EQ(Recorder::Calls(), Texts{"setAppsFlyerConversionData(" + data + ")"});
}

TEST_F(IosRoadTest, InitWiresEveryApiSoNoEventBeforeTheFirstRequestIsMissed) {
  Init();
  // Events the SDK sends on its own, before any request of their API.
  for (const auto& [method, payload] : {
           std::pair{"OCRewardAdsCallBack",
                     R"({"callbackFunc":"AdDidClose","unitIdKey":"r","shouldReward":"true"})"},
           std::pair{"OCInterstitialAdsCallBack",
                     R"({"callbackFunc":"AdDidClose","unitIdKey":"i"})"},
           std::pair{"OCBannerAdsCallBack", R"({"callbackFunc":"AdDidClose","unitIdKey":"b"})"},
       }) {
    // Goes in through the C function that the native side uses, so these three events arrive with
    // no request made by the game.
    LumoraIOS_SendMessage("AdsObject", method, payload);
  }
  plexa::Engine::Step();
  EXPECT_EQ(game, (Texts{"close r rewarded", "inter close i", "banner close b"}));
  // Later requests re-wire without adding a second entry.
  LMRewardsAds::LoadRewardAd("AdsObject", "r");
  // Three events from above plus this load make four; the show and close of the play bring the
  // total to six.
  Settle(4);
  LMRewardsAds::PlayRewardAd("AdsObject", "r");
  Settle(6);
  // One close sent directly and one from the play. Had the load wired the API a second time, the
  // played close would arrive twice and the count would be 3.
  EXPECT_EQ(std::count(game.begin(), game.end(), "close r rewarded"), 2);
  EXPECT_EQ(LMRewardAdsClient_iOS::OnClose.Size(), 1u);
}

TEST_F(IosRoadTest, FirstCallFixesThePlatform) {
  Init();
  // Choosing the platform already in use is accepted at any time; only a change is refused, and
  // the refusal leaves the choice as it was.
  EXPECT_NO_THROW(lumora::SelectAdPlatform(lumora::AdPlatform::iOS));
  EXPECT_THROW(lumora::SelectAdPlatform(lumora::AdPlatform::Android), std::logic_error);
  EXPECT_EQ(lumora::SelectedAdPlatform(), lumora::AdPlatform::iOS);
}

// The iOS road attaches its three receivers and no Android client, once.
TEST_F(IosRoadTest, TheRoadAttachesItsReceiversOnly) {
  // A fresh object, since SetUp has already attached the receivers to AdsObject. The second attach
  // below must find the first one's components and add none.
  auto object = plexa::CreateObject("Callbacks");
  lumora::UseAdRoad().AttachClients(object);
  lumora::UseAdRoad().AttachClients(object);
  EXPECT_TRUE((lumora::testing::HoldsComponents<LMRewardAdsClient_iOS, LMInterstitialAdsClient_iOS,
                                                LMBannerAdsClient_iOS>(*object)));
}

TEST_F(IosRoadTest, RequestsFailClearlyWithoutARegisteredSdk) {
  ASSERT_EQ(LumoraIOS_RegisterNativeSdk(nullptr), LUMORA_IOS_OK);
  EXPECT_FALSE(IOSSdk::NativeSdk::IsRegistered());
  EXPECT_THROW(LMAds::InitializeSDK("AdsObject", "3234", kPubKey), IOSSdk::NativeSdkMissing);
  EXPECT_THROW(LMRewardsAds::LoadRewardAd("AdsObject", "1"), IOSSdk::NativeSdkMissing);
  EXPECT_THROW(LMRewardsAds::IsAdReady("AdsObject", "1"), IOSSdk::NativeSdkMissing);
  EXPECT_THROW(LMBannerAds::DestroyAd("AdsObject", "1"), IOSSdk::NativeSdkMissing);
  // The wiring was made before the failing call, as on Android.
  EXPECT_EQ(LMRewardAdsClient_iOS::OnLoadSuccess.Size(), 1u);
  EXPECT_TRUE(Recorder::Calls().empty());
  // Registered again, the road works.
  IOSSdk::Standin::Install();
  Init();
  LMRewardsAds::LoadRewardAd("AdsObject", "1");
  Settle(1);
  EXPECT_EQ(game, Texts{"load 1"});
}

TEST_F(IosRoadTest, TextsWithANulCharacterAreRefusedWhole) {
  Init();
  // The length is given because the text would otherwise end at the NUL: five digits, the NUL and
  // the x make 7. Passed on as a C string, it would arrive as "60300", which is a different, valid
  // unit.
  const std::string cut("60300\0x", 7);
  EXPECT_THROW(LMRewardsAds::LoadRewardAd("AdsObject", cut), std::invalid_argument);
  EXPECT_THROW(LMBannerAds::ShowAd("AdsObject", cut, 1), std::invalid_argument);
  EXPECT_EQ(Recorder::Calls().size(), 1u);  // only initSdk
}

TEST_F(IosRoadTest, ManyUnitsLoadAndPlayWhileFramesRunConcurrency) {
  Network::SetLatency(3ms);
  Network::SetShowDuration(2ms);
  Init();
  constexpr int kUnits = 40;
  int loaded = 0;
  std::deque<std::string> ready;
  LMRewardsAds::onLoadSuccessHandler.Add(
      LMRewardsAds::LMRewardAdsLoadSuccess::Of([&](const std::string& unit) {
        ++loaded;
        ready.push_back(unit);
      }));
  for (int i = 0; i < kUnits; ++i) LMRewardsAds::LoadRewardAd("AdsObject", std::to_string(i));
  long played = 0;
  ASSERT_TRUE(plexa::Engine::RunUntil(
      [&] {
        // Counts finished shows whether or not they were rewarded; rfind at position 0 tests for a
        // prefix.
        const long closed = std::count_if(game.begin(), game.end(), [](const std::string& g) {
          return g.rfind("close ", 0) == 0;
        });
        // One full-screen ad at a time, as on a device: the next unit plays
        // once the one on screen has closed.
        if (played == closed && !ready.empty()) {
          // Units play in the order in which they loaded. The first play makes played 1 while
          // closed is still 0, so the condition stays false until that ad's close has arrived.
          LMRewardsAds::PlayRewardAd("AdsObject", ready.front());
          ready.pop_front();
          ++played;
        }
        return closed == kUnits;
      },
      10s));
  // Exactly one load event per unit: a lost one would leave the count short, a repeated one would
  // push it over 40.
  EXPECT_EQ(loaded, kUnits);
  EXPECT_EQ(Network::SendFailures(), 0u);
}

}  // namespace
