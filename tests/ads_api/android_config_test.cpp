// The Android configuration (the default) never takes the iOS road: the
// requests make their Android Java calls (which fail here, where no Java VM
// runs, after the Android wiring is made), the iOS native SDK hears nothing
// although one is registered, and the iOS receivers' lists stay unwired.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/ads_api/lm_banner_ads.h>
#include <lumora/ads_api/lm_interstitial_ads.h>
#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/android/banner_ad.h>
#include <lumora/android/interstitial_ad.h>
#include <lumora/android/reward_ad.h>
#include <lumora/ios/lm_banner_ads_client_ios.h>
#include <lumora/ios/lm_interstitial_ads_client_ios.h>
#include <lumora/ios/lm_reward_ads_client_ios.h>
#include <lumora/ios/standin/ios_sdk_standin.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/messages.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/java/exception.h>
#include <lumora/road/ad_road.h>

#include "api_game_recorder.h"
#include "attached_components.h"
#include "log_capture.h"

namespace {

using Lines = std::vector<std::string>;
using IOSSdk::Standin::Recorder;

class AndroidConfigTest : public ::testing::Test {
 protected:
  // The object has to be called "AdsObject", since the messages sent below are addressed to that
  // name.
  void SetUp() override {
    IOSSdk::Standin::Install();
    IOSSdk::Standin::Network::Reset();
    lumora::AttachAdClients(plexa::CreateObject("AdsObject"));
  }
  // Clearing the log first makes the returned lines belong to this one request. EXPECT_THROW
  // absorbs the Java failure and is not fatal, so the lines come back even when the request throws
  // nothing or something else.
  Lines Request(const std::function<void()>& request) {
    log.Clear();
    EXPECT_THROW(request(), plexa::java::Error);
    return log.Lines();
  }
  // Adds up the handlers in fourteen static lists. Sizes cannot be negative, so a sum of 0 proves
  // each of them empty; any other sum does not tell which list was wired.
  static std::size_t IosEntries() {
    return LMRewardAdsClient_iOS::OnLoadSuccess.Size() + LMRewardAdsClient_iOS::OnLoadError.Size() +
           LMRewardAdsClient_iOS::OnShow.Size() + LMRewardAdsClient_iOS::OnClose.Size() +
           LMRewardAdsClient_iOS::OnShowError.Size() + LMRewardAdsClient_iOS::OnClick.Size() +
           LMInterstitialAdsClient_iOS::onLoadSuccessHandler.Size() +
           LMInterstitialAdsClient_iOS::onLoadErrorHandler.Size() +
           LMInterstitialAdsClient_iOS::onCloseHandler.Size() +
           LMInterstitialAdsClient_iOS::onClickedHandler.Size() +
           LMBannerAdsClient_iOS::onLoadSuccessHandler.Size() +
           LMBannerAdsClient_iOS::onLoadErrorHandler.Size() +
           LMBannerAdsClient_iOS::onCloseHandler.Size() +
           LMBannerAdsClient_iOS::onClickedHandler.Size();
  }

  lumora::testing::LogCapture log;
};

TEST_F(AndroidConfigTest, EveryCallTakesTheAndroidRoadWithItsOwnLines) {
  EXPECT_EQ(lumora::SelectedAdPlatform(), lumora::AdPlatform::Android);
  struct Case {
    const char* what;
    std::function<void()> request;
    Lines lines;
  };
  // The rows run in this order with no clean-up between them, so wiring from one row is still
  // there for the next. Lines are compared whole and in order: an empty list means the request
  // logs nothing before its Java call fails.
  const Case cases[] = {
      {"init",
       [] { LMAds::InitializeSDK("AdsObject", "3234", "k"); },
       {"调用InitializeSDK", "调用init LumoraSdk"}},
      {"conversion",
       [] { LMAds::SetAppsFlyerConversionData("cd"); },
       {"调用SetAppsFlyerConversionData", "load method SetAppsFlyerConversionData:cd"}},
      {"reward load", [] { LMRewardsAds::LoadRewardAd("AdsObject", "1"); }, {"实现激励视频回调"}},
      {"reward ready", [] { LMRewardsAds::IsAdReady("AdsObject", "1"); }, {}},
      {"reward play", [] { LMRewardsAds::PlayRewardAd("AdsObject", "1"); }, {"播放激励视频"}},
      {"inter load",
       [] { LMInterstitialAds::LoadAd("AdsObject", "1"); },
       {"实现插屏广告回调", "调用Android插屏"}},
      {"inter ready", [] { LMInterstitialAds::IsAdReady("AdsObject", "1"); }, {}},
      {"inter show", [] { LMInterstitialAds::ShowAd("AdsObject", "1"); }, {"展示插屏广告"}},
      {"banner show", [] { LMBannerAds::ShowAd("AdsObject", "1", 2); }, {"实现Banner广告回调"}},
      {"banner destroy", [] { LMBannerAds::DestroyAd("AdsObject", "1"); }, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Request(c.request), c.lines) << c.what;

  // Nothing reached the iOS side, and the platform is now fixed to Android.
  EXPECT_TRUE(Recorder::Calls().empty());
  EXPECT_EQ(IosEntries(), 0u);
  // The table both loaded and played a reward ad, yet one entry is left, because wiring again does
  // not add a second one. The same holds for the interstitial's load and show below.
  EXPECT_EQ(RewardAd::onShowFinishHandler.Size(), 1u);
  EXPECT_EQ(InterstitialAd::onAdClosedHandler.Size(), 1u);
  EXPECT_EQ(BannerAd::onAdClosedHandler.Size(), 1u);
  // The requests above have fixed the platform, so choosing the other one now throws instead of
  // switching roads halfway.
  EXPECT_THROW(lumora::SelectAdPlatform(lumora::AdPlatform::iOS), std::logic_error);
}

// The ads manager's start-up attaches every client, the iOS receivers
// first, and a second attaching finds them all.
TEST_F(AndroidConfigTest, EveryClientIsAttachedOnce) {
  // A fresh object, apart from the one SetUp filled, so the components found here come from the
  // two calls below.
  auto object = plexa::CreateObject("Callbacks");
  lumora::AttachAdClients(object);
  lumora::AttachAdClients(object);
  // The inner parentheses are needed: without them the preprocessor would split the macro's
  // argument at the commas between the template arguments.
  EXPECT_TRUE(
      (lumora::testing::HoldsComponents<LMRewardAdsClient_iOS, LMInterstitialAdsClient_iOS,
                                        LMBannerAdsClient_iOS, RewardAd, InterstitialAd, BannerAd>(
          *object)));
}

TEST_F(AndroidConfigTest, IosPayloadsReachNoApiWhileAndroidOnesDo) {
  // One request per ad kind is enough to wire its Android API, even though the Java call fails.
  // Without these three the Android payloads would not reach the game either.
  Request([] { LMRewardsAds::LoadRewardAd("AdsObject", "1"); });
  Request([] { LMInterstitialAds::ShowAd("AdsObject", "1"); });
  Request([] { LMBannerAds::ShowAd("AdsObject", "1", 1); });
  std::vector<std::string> game;
  lumora::testing::ListRecorder gameRecorder{game};
  lumora::testing::RecordApiEvents(gameRecorder);

  // The iOS payloads carry the id "ios" and the Android ones "android", so an event that took the
  // wrong road would show up by its id in the recorded game events.
  plexa::SendMessage("AdsObject", "OCRewardAdsCallBack",
                     R"({"callbackFunc":"AdDidClose","unitIdKey":"ios","shouldReward":"true"})");
  plexa::SendMessage("AdsObject", "OCInterstitialAdsCallBack",
                     R"({"callbackFunc":"AdDidClose","unitIdKey":"ios"})");
  plexa::SendMessage("AdsObject", "OCBannerAdsCallBack",
                     R"({"callbackFunc":"AdDidClose","unitIdKey":"ios"})");
  plexa::SendMessage("AdsObject", "AndroidRewardAdsCallBack",
                     R"({"functionName":"onFinish","slotId":"android","isReward":"true"})");
  plexa::SendMessage("AdsObject", "AndroidInterstitialAdsCallBack",
                     R"({"functionName":"onAdClosed","slotId":"android"})");
  plexa::SendMessage("AdsObject", "AndroidBannerAdsCallBack",
                     R"({"functionName":"onAdClosed","slotId":"android"})");
  // Messages are delivered in Step, not in SendMessage, so clearing here drops the requests' lines
  // and keeps those of all six deliveries.
  log.Clear();
  plexa::Engine::Step();
  EXPECT_EQ(game, (std::vector<std::string>{"close android true", "inter close android",
                                            "banner close android"}));
  // Each iOS receiver logged its seven lines and stopped there: the next
  // line is already the next receiver's.
  const Lines lines = log.Lines();
  // Three iOS receivers with seven lines each fill indexes 0 to 20, and index 21 is the first
  // Android line, which makes 22. The assertion is fatal because the checks below index into the
  // list.
  ASSERT_GE(lines.size(), 22u);
  // Index 6 is the reward receiver's last line and index 7 the interstitial receiver's first. An
  // API message in between would shift the second one.
  EXPECT_EQ(Lines(lines.begin() + 6, lines.begin() + 8),
            (Lines{"Plexa激励视频已经关闭！", "收到加载回调，向上层回传"}));
  // The same border one receiver further on: 13 ends the interstitial's lines and 14 begins the
  // banner's.
  EXPECT_EQ(Lines(lines.begin() + 13, lines.begin() + 15),
            (Lines{"插屏广告已经关闭！", "收到加载回调，向上层回传"}));
  EXPECT_EQ(lines[20], "Banner广告已经关闭！");
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the payload after it open.
  EXPECT_EQ(lines[21].rfind("get Android callback data: ", 0), 0u);
}

}  // namespace
