// The ad APIs' wiring onto the iOS receivers' lists, through the public
// surface on the iOS road with no iOS native SDK registered: the start-up
// and each request wire before their native call, which then fails.
// Payloads come through message delivery; the Android clients' lists stay
// as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/ads_api/lm_banner_ads.h>
#include <lumora/ads_api/lm_interstitial_ads.h>
#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/android/banner_ad.h>
#include <lumora/android/interstitial_ad.h>
#include <lumora/android/reward_ad.h>
#include <lumora/ios/ios_native_sdk.h>
#include <lumora/ios/lm_banner_ads_client_ios.h>
#include <lumora/ios/lm_interstitial_ads_client_ios.h>
#include <lumora/ios/lm_reward_ads_client_ios.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/messages.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/road/ad_road.h>

#include "api_game_recorder.h"
#include "log_capture.h"

namespace {

using Lines = std::vector<std::string>;
using RewardClient = LMRewardAdsClient_iOS;
using InterClient = LMInterstitialAdsClient_iOS;
using BannerClient = LMBannerAdsClient_iOS;

// Method names under which messages go to the ad object. Payloads of different ad formats reuse
// the same callbackFunc values, AdLoadSuccess for instance, so the method name decides whether the
// rewarded, interstitial or banner client takes the event.
constexpr const char* kReward = "OCRewardAdsCallBack";
constexpr const char* kInter = "OCInterstitialAdsCallBack";
constexpr const char* kBanner = "OCBannerAdsCallBack";

using IOSSdk::NativeSdkMissing;

// The start-up wires the three APIs on the iOS road; a request wires its own.
void WireAll() { EXPECT_THROW(LMAds::InitializeSDK("AdsObject", "3234", "k"), NativeSdkMissing); }
void WireReward() { EXPECT_THROW(LMRewardsAds::LoadRewardAd("AdsObject", "1"), NativeSdkMissing); }
// Every request of the three APIs, the readiness queries too.
void RequestAll() {
  EXPECT_THROW(LMRewardsAds::LoadRewardAd("AdsObject", "1"), NativeSdkMissing);
  EXPECT_THROW(LMRewardsAds::PlayRewardAd("AdsObject", "1"), NativeSdkMissing);
  EXPECT_THROW(LMRewardsAds::IsAdReady("AdsObject", "1"), NativeSdkMissing);
  EXPECT_THROW(LMInterstitialAds::LoadAd("AdsObject", "1"), NativeSdkMissing);
  EXPECT_THROW(LMInterstitialAds::ShowAd("AdsObject", "1"), NativeSdkMissing);
  EXPECT_THROW(LMInterstitialAds::IsAdReady("AdsObject", "1"), NativeSdkMissing);
  EXPECT_THROW(LMBannerAds::ShowAd("AdsObject", "1", 2), NativeSdkMissing);
  EXPECT_THROW(LMBannerAds::DestroyAd("AdsObject", "1"), NativeSdkMissing);
}

// Counts by equality, not identity: a handler built afresh from the same function must compare
// equal to the stored one. That is how callers can pass a newly made
// LMRewardAdsDidClose(&LMRewardsAds::rewardOnClose) and still find the entry. Handlers made from
// lambdas are looked up through the very object that was added.
template <class List, class Handler>
int CountOf(const List& list, const Handler& handler) {
  int n = 0;
  // The comparison yields a bool, which adds 0 or 1 to the count.
  for (const auto& h : list.Snapshot()) n += (h == handler);
  return n;
}

// One entry of `handler` in `list`, and it is the last.
template <class List, class Handler>
::testing::AssertionResult HoldsOnceLast(const List& list, const Handler& handler) {
  // Counting comes first because back() needs a list that is not empty; a count of 1 proves there
  // is an entry. The count also goes into the failure text, so a wiring that piled up entries
  // shows as "4 entries".
  const int count = CountOf(list, handler);
  if (count != 1) return ::testing::AssertionFailure() << count << " entries";
  if (!(list.Snapshot().back() == handler)) return ::testing::AssertionFailure() << "not last";
  return ::testing::AssertionSuccess();
}

class IosWiringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lumora::SelectAdPlatform(lumora::AdPlatform::iOS);
    lumora::AttachAdClients(plexa::CreateObject("AdsObject"));
  }
  Lines Deliver(const char* method, const std::string& payload) {
    log.Clear();
    plexa::SendMessage("AdsObject", method, payload);
    plexa::Engine::Step();
    return log.Lines();
  }
  // The lines after the client's own lines (the API's part of the road).
  static Lines After(const Lines& lines, const std::string& clientMessage) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == clientMessage) return Lines(lines.begin() + i + 1, lines.end());
    return {"<client message missing>"};
  }
  void AddGameHandlers() { lumora::testing::RecordApiEvents(gameRecorder); }

  lumora::testing::LogCapture log;
  // Declared before gameRecorder, which is built on it, so it is constructed first and destroyed
  // last.
  std::vector<std::string> game;
  lumora::testing::ListRecorder gameRecorder{game};
};

TEST_F(IosWiringTest, RepeatedWiringLeavesOneEntryLastAndKeepsEarlierOnes) {
  const auto early = RewardClient::LMRewardAdsDidClose::Of([](const std::string&, bool) {});
  RewardClient::OnClose.Add(early);
  const auto earlyBanner = BannerClient::LMBannerAdsClosed::Of([](const std::string&) {});
  BannerClient::onCloseHandler.Add(earlyBanner);
  for (int i = 0; i < 2; ++i) WireAll();
  for (int i = 0; i < 2; ++i) RequestAll();

  EXPECT_TRUE(HoldsOnceLast(RewardClient::OnLoadSuccess, RewardClient::LMRewardAdsLoadSuccess(
                                                             &LMRewardsAds::rewardLoadSuccess)));
  EXPECT_TRUE(HoldsOnceLast(RewardClient::OnLoadError,
                            RewardClient::LMRewardAdsLoadError(&LMRewardsAds::rewardLoadError)));
  EXPECT_TRUE(HoldsOnceLast(RewardClient::OnShow,
                            RewardClient::LMRewardAdsDidShow(&LMRewardsAds::rewardOnShow)));
  EXPECT_TRUE(HoldsOnceLast(RewardClient::OnClose,
                            RewardClient::LMRewardAdsDidClose(&LMRewardsAds::rewardOnClose)));
  EXPECT_TRUE(HoldsOnceLast(RewardClient::OnShowError, RewardClient::LMRewardAdsFailedToOpen(
                                                           &LMRewardsAds::rewardOnShowError)));
  EXPECT_EQ(RewardClient::OnClick.Size(), 0u);
  ASSERT_EQ(RewardClient::OnClose.Size(), 2u);
  EXPECT_TRUE(RewardClient::OnClose.Snapshot().front() == early);

  EXPECT_TRUE(HoldsOnceLast(
      InterClient::onLoadSuccessHandler,
      InterClient::LMInterstitialAdsLoadSuccess(&LMInterstitialAds::interLoadSuccess)));
  EXPECT_TRUE(
      HoldsOnceLast(InterClient::onLoadErrorHandler,
                    InterClient::LMInterstitialAdsLoadError(&LMInterstitialAds::interLoadError)));
  EXPECT_TRUE(HoldsOnceLast(InterClient::onCloseHandler, InterClient::LMInterstitialAdsDidClose(
                                                             &LMInterstitialAds::interAdClose)));
  EXPECT_TRUE(
      HoldsOnceLast(InterClient::onClickedHandler,
                    InterClient::LMInterstitialAdsDidClicked(&LMInterstitialAds::interAdClicked)));

  EXPECT_TRUE(HoldsOnceLast(BannerClient::onLoadSuccessHandler,
                            BannerClient::LMBannerAdsLoadSuccess(&LMBannerAds::bannerLoadSuccess)));
  EXPECT_TRUE(HoldsOnceLast(BannerClient::onLoadErrorHandler,
                            BannerClient::LMBannerAdsLoadError(&LMBannerAds::bannerLoadError)));
  EXPECT_TRUE(HoldsOnceLast(BannerClient::onCloseHandler,
                            BannerClient::LMBannerAdsClosed(&LMBannerAds::bannerAdClose)));
  EXPECT_TRUE(HoldsOnceLast(BannerClient::onClickedHandler,
                            BannerClient::LMBannerAdsDidClicked(&LMBannerAds::bannerAdClicked)));
  ASSERT_EQ(BannerClient::onCloseHandler.Size(), 2u);
  EXPECT_TRUE(BannerClient::onCloseHandler.Snapshot().front() == earlyBanner);

  // A handler added between two wirings ends up before the API entry.
  const auto late = RewardClient::LMRewardAdsDidClose::Of([](const std::string&, bool) {});
  RewardClient::OnClose.Add(late);
  WireReward();
  EXPECT_TRUE(HoldsOnceLast(RewardClient::OnClose,
                            RewardClient::LMRewardAdsDidClose(&LMRewardsAds::rewardOnClose)));
  EXPECT_TRUE(RewardClient::OnClose.Snapshot()[1] == late);
}

TEST_F(IosWiringTest, TwoWiringsThenACloseReachTheGameOnceWithTheRewardFlag) {
  WireReward();
  WireReward();
  AddGameHandlers();
  const Lines lines = Deliver(
      kReward, R"({"callbackFunc":"AdDidClose","unitIdKey":"60300","shouldReward":"true"})");
  EXPECT_EQ(After(lines, "Plexa激励视频已经关闭！"),
            (Lines{"Vesk 接口层：广告已经关闭", "收到加载回调，向上层回传"}));
  EXPECT_EQ(game, std::vector<std::string>{"close 60300 true"});
}

TEST_F(IosWiringTest, EveryIosEventMapsToItsApiMessageAndList) {
  WireAll();
  AddGameHandlers();
  struct Case {
    const char* method;
    std::string payload, clientMessage, apiMessage, game;
  };
  const Case cases[] = {
      {kReward, R"({"callbackFunc":"AdLoadSuccess","unitIdKey":"1"})", "Plexa激励视频加载成功！",
       "Vesk 接口层：广告加载成功", "load 1"},
      {kReward, R"({"callbackFunc":"AdLoadError","unitIdKey":"1","errorMsg":"e1"})",
       "Plexa激励视频加载失败！", "Vesk 接口层：广告加载失败", "loadError 1 e1"},
      {kReward, R"({"callbackFunc":"AdDidOpen","unitIdKey":"1"})", "Plexa激励视频已经展示！",
       "Vesk 接口层：广告已经展示", "show 1"},
      {kReward, R"({"callbackFunc":"AdDidClose","unitIdKey":"1","shouldReward":"false"})",
       "Plexa激励视频已经关闭！", "Vesk 接口层：广告已经关闭", "close 1 false"},
      // A rewarded failure to open reaches the API's show-error list.
      {kReward, R"({"callbackFunc":"AdFailedToOpen","unitIdKey":"1","errorMsg":"e2"})",
       "Plexa激励视频打开失败！", "Vesk 接口层：广告播放错误", "showError 1 e2"},
      {kInter, R"({"callbackFunc":"AdLoadSuccess","unitIdKey":"2"})", "插屏广告加载成功！",
       "Vesk 接口层：广告加载成功", "inter load 2"},
      {kInter, R"({"callbackFunc":"AdLoadError","unitIdKey":"2","errorMsg":"e3"})",
       "插屏广告加载失败！", "Vesk 接口层：广告加载失败", "inter loadError 2 e3"},
      // An interstitial failure to open reaches the API's load-error list.
      {kInter, R"({"callbackFunc":"AdFailedToOpen","unitIdKey":"2","errorMsg":"e4"})",
       "插屏广告打开失败！", "Vesk 接口层：广告加载失败", "inter loadError 2 e4"},
      {kInter, R"({"callbackFunc":"AdDidClose","unitIdKey":"60300"})", "插屏广告已经关闭！",
       "Vesk 接口层：广告加载成功", "inter close 60300"},
      {kInter, R"({"callbackFunc":"DidClickAds","unitIdKey":"2"})", "插屏广告已经点击广告！",
       "Vesk 接口层：广告加载成功", "inter click 2"},
      {kBanner, R"({"callbackFunc":"AdLoadSuccess","unitIdKey":"3"})", "Banner广告加载成功！",
       "Vesk 接口层：广告加载成功", "banner load 3"},
      {kBanner, R"({"callbackFunc":"AdLoadError","unitIdKey":"3","errorMsg":"e5"})",
       "Banner广告加载失败！", "Vesk 接口层：广告加载失败", "banner loadError 3 e5"},
      {kBanner, R"({"callbackFunc":"AdDidClose","unitIdKey":"3"})", "Banner广告已经关闭！",
       "Vesk 接口层：广告关闭", "banner close 3"},
      {kBanner, R"({"callbackFunc":"DidClickAds","unitIdKey":"3"})", "Banner广告已经点击广告！",
       "Vesk 接口层：广告被点击", "banner click 3"},
  };
  for (const auto& c : cases) {
    game.clear();
    EXPECT_EQ(After(Deliver(c.method, c.payload), c.clientMessage),
              (Lines{c.apiMessage, "收到加载回调，向上层回传"}))
        << c.payload;
    EXPECT_EQ(game, std::vector<std::string>{c.game}) << c.payload;
  }
}

TEST_F(IosWiringTest, RewardedClickReachesNoApiWhateverTheWiring) {
  AddGameHandlers();
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(After(Deliver(kReward, R"({"callbackFunc":"DidClickAds","unitIdKey":"60300"})"),
                    "Plexa激励视频已经点击广告！"),
              Lines{})
        << round;
    WireAll();
    RequestAll();
  }
  EXPECT_TRUE(game.empty());
}

TEST_F(IosWiringTest, EventWithoutGameHandlerLogsOnlyTheFirstMessage) {
  WireAll();
  struct Case {
    const char* method;
    std::string payload, clientMessage, apiMessage;
  };
  const Case cases[] = {
      {kReward, R"({"callbackFunc":"AdDidClose","unitIdKey":"1"})", "Plexa激励视频已经关闭！",
       "Vesk 接口层：广告已经关闭"},
      {kInter, R"({"callbackFunc":"DidClickAds","unitIdKey":"1"})", "插屏广告已经点击广告！",
       "Vesk 接口层：广告加载成功"},
      {kBanner, R"({"callbackFunc":"DidClickAds","unitIdKey":"1"})", "Banner广告已经点击广告！",
       "Vesk 接口层：广告被点击"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(After(Deliver(c.method, c.payload), c.clientMessage), Lines{c.apiMessage})
        << c.payload;
}

TEST_F(IosWiringTest, WithoutWiringIosEventsReachNoApi) {
  AddGameHandlers();
  for (const auto& [method, payload, message] :
       {std::tuple{kReward, R"({"callbackFunc":"AdLoadSuccess","unitIdKey":"1"})",
                   "Plexa激励视频加载成功！"},
        std::tuple{kInter, R"({"callbackFunc":"AdDidClose","unitIdKey":"1"})",
                   "插屏广告已经关闭！"},
        std::tuple{kBanner, R"({"callbackFunc":"AdLoadSuccess","unitIdKey":"1"})",
                   "Banner广告加载成功！"}}) {
    EXPECT_EQ(Deliver(method, payload).back(), message) << payload;
  }
  EXPECT_TRUE(game.empty());
}

// Sizes of every list of one platform's clients.
std::vector<std::size_t> AndroidListSizes() {
  // The order matters: the expected numbers in the test below are written by position. Rewarded
  // lists come first, then interstitial, then banner, which puts onShowFinishHandler at index 3.
  return {RewardAd::onLoadSuccessHandler.Size(),     RewardAd::onLoadErrorHandler.Size(),
          RewardAd::onShowStartHandler.Size(),       RewardAd::onShowFinishHandler.Size(),
          RewardAd::onShowErrorHandler.Size(),       InterstitialAd::onLoadSuccessHandler.Size(),
          InterstitialAd::onLoadErrorHandler.Size(), InterstitialAd::onAdClosedHandler.Size(),
          InterstitialAd::onAdClickedHandler.Size(), BannerAd::onLoadSuccessHandler.Size(),
          BannerAd::onLoadErrorHandler.Size(),       BannerAd::onAdClosedHandler.Size(),
          BannerAd::onAdClickedHandler.Size()};
}
std::vector<std::size_t> IosListSizes() {
  // Also compared by position: OnClose is at index 3 and OnClick at index 5, with the interstitial
  // lists starting at index 6.
  return {RewardClient::OnLoadSuccess.Size(),
          RewardClient::OnLoadError.Size(),
          RewardClient::OnShow.Size(),
          RewardClient::OnClose.Size(),
          RewardClient::OnShowError.Size(),
          RewardClient::OnClick.Size(),
          InterClient::onLoadSuccessHandler.Size(),
          InterClient::onLoadErrorHandler.Size(),
          InterClient::onCloseHandler.Size(),
          InterClient::onClickedHandler.Size(),
          BannerClient::onLoadSuccessHandler.Size(),
          BannerClient::onLoadErrorHandler.Size(),
          BannerClient::onCloseHandler.Size(),
          BannerClient::onClickedHandler.Size()};
}

// The Android road's counterpart is android_config_test's.
TEST_F(IosWiringTest, TheIosRoadLeavesTheAndroidClientsListsAlone) {
  // A game handler on one list of each side shows that nothing is taken out either.
  const auto androidGame = RewardAd::OnShowFinish::Of([](const std::string&, bool) {});
  const auto iosGame = RewardClient::LMRewardAdsDidClose::Of([](const std::string&, bool) {});
  RewardAd::onShowFinishHandler.Add(androidGame);
  RewardClient::OnClose.Add(iosGame);

  const auto androidBefore = AndroidListSizes();
  for (int i = 0; i < 3; ++i) {
    WireAll();
    RequestAll();
  }
  EXPECT_EQ(AndroidListSizes(), androidBefore);
  EXPECT_TRUE(RewardAd::onShowFinishHandler.Snapshot() ==
              std::vector<RewardAd::OnShowFinish>{androidGame});
  EXPECT_EQ(IosListSizes(), (std::vector<std::size_t>{1, 1, 1, 2, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_TRUE(RewardClient::OnClose.Snapshot().front() == iosGame);

  // Only the iOS receivers reach the API.
  AddGameHandlers();
  Deliver(kReward, R"({"callbackFunc":"AdDidClose","unitIdKey":"i","shouldReward":"true"})");
  Deliver("AndroidRewardAdsCallBack",
          R"({"functionName":"onFinish","slotId":"a","isReward":"true"})");
  EXPECT_EQ(game, (std::vector<std::string>{"close i true"}));
}

}  // namespace
