// The ads manager over the real VM and the stand-in SDK: one-time start-up,
// guarded operations, play counts, its log lines and its broadcasts.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/ads_api/lm_banner_ads.h>
#include <lumora/ads_api/lm_interstitial_ads.h>
#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/analytics/analytics_sdk.h>
#include <lumora/analytics/app_flyer_behaviour.h>
#include <lumora/android/banner_ad.h>
#include <lumora/android/interstitial_ad.h>
#include <lumora/android/lumora_sdk.h>
#include <lumora/android/reward_ad.h>
#include <lumora/ios/lm_banner_ads_client_ios.h>
#include <lumora/ios/lm_interstitial_ads_client_ios.h>
#include <lumora/ios/lm_reward_ads_client_ios.h>
#include <lumora/ios/standin/ios_sdk_standin.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/engine/settings.h>
#include <lumora/sdk_tools/ads_define.h>
#include <lumora/sdk_tools/ads_manager.h>
#include <lumora/sdk_tools/reporter_manager.h>
#include <lumora/services/global_event_type.h>
#include <lumora/services/global_mono.h>
#include <lumora/services/msg_dispatcher.h>

#include "ads_manager_test_access.h"
#include "attached_components.h"
#include "ios_standin_road.h"
#include "java/standins.h"
#include "off_main_thread.h"
#include "quiet_attribution_client.h"

namespace {

using lumora::testing::Network;
using lumora::testing::RecordedCalls;
using Lines = std::vector<std::string>;
using SdkTools::AdsManager;

// Serves as the stored publisher key and as the text NoKeyValueReachesTheLog searches each log
// line for, so it has to be distinctive enough never to turn up in a line by chance.
const std::string kKey = "fedcba9876543210fedcba9876543210";

// Puts the settings in place before each test body, because Init reads them when it runs: a test
// that wants one absent has to erase it before calling Init. No test calls Init through the
// fixture; each does so itself, which lets some of them check the state before it.
class AdsManagerTest : public lumora::testing::StandinTest {
 protected:
  void SetUp() override {
    StandinTest::SetUp();
    InstallActivity();
    plexa::Settings::Set(AdsManager::kPubKeySetting, kKey);
    // The key is 22 characters long, which is the number NoKeyValueReachesTheLog expects inside
    // "<redacted:22>"; a key of another length needs that text changed too.
    plexa::Settings::Set("appsflyer.devKey", "AbCdEfGhIjKlMnOpQrStUv");
    plexa::Settings::Set("appsflyer.appId", "1234567890123456");
  }
  // Records a dispatcher event as a log line, so its place in the log shows.
  static void Listen(const char* event) {
    // The handler keeps the bare event pointer, not a copy of the text, so callers must pass a
    // string that outlives the registration, as the GlobalEventType constants do.
    MsgDispatcher::AddEventListener(
        event, MsgDispatcher::EventHandler::Of([event](const MsgDispatcher::Parms& p) {
          std::string line = std::string("listener ") + event + ":";
          for (const auto& value : *p) {
            // Values are told apart by their exact stored type, and one that is neither
            // std::string nor bool leaves no trace in the line. The parameters "60300" and true
            // for Ads_RewardShowFinish give "listener Ads_RewardShowFinish: 60300 true".
            if (value.type() == typeid(std::string))
              line += " " + std::any_cast<std::string>(value);
            if (value.type() == typeid(bool))
              line += std::any_cast<bool>(value) ? " true" : " false";
          }
          plexa::Log::Info(line);
        }));
  }
  // Cuts the log at the first line equal to the given one, so a test can compare everything from
  // there to the end, and an extra trailing line fails it too. If the line is absent, the marker
  // returned makes the comparison fail with the name of what was missing.
  static Lines From(const Lines& lines, const std::string& first) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == first) return Lines(lines.begin() + i, lines.end());
    return {"<missing: " + first + ">"};
  }

  // As a fixture member it exists before SetUp and until after TearDown, so it covers the whole
  // test; NoKeyValueReachesTheLog reads the calls it recorded.
  lumora::testing::QuietAttributionClient attribution;
};

TEST_F(AdsManagerTest, RewardedVideoRoadEndToEnd) {
  Listen(GlobalEventType::Ads_RewardShowFinish);
  auto manager = AdsManager::Instance();
  manager->Init();
  // The comparison covers the whole log, so it also shows that registering the listener wrote
  // nothing and that Init itself writes exactly these three lines.
  EXPECT_EQ(log.Lines(),
            (Lines{"调用InitializeSDK", "调用init LumoraSdk", "PlexaLog->Ads Init -> True"}));
  manager->LoadRewardAds("60300");
  Settle();
  ASSERT_TRUE(manager->IsRewardReady("60300"));
  // Drops the lines of start-up and loading, so that the list below holds what the show alone
  // produced.
  log.Clear();
  manager->ShowRewardAds("60300");
  Settle();
  // Two SDK reports, onStart and onFinish, each pass through the same layers: raw callback, parsed
  // fields, client, API, manager. The text "true" in the JSON ends as "True" in the manager's line
  // and as a bool in the broadcast. The listener's line comes last, so the manager logs the finish
  // before it broadcasts it.
  EXPECT_EQ(log.Lines(),
            (Lines{
                "播放激励视频",
                "get Android callback data: {\"functionName\":\"onStart\",\"slotId\":\"60300\"}",
                "slotId: 60300 ,funcName: onStart ,errMsg:  , isReward:",
                "Plexa reward ad show success！",
                "Vesk 接口层：广告已经展示",
                "收到加载回调，向上层回传",
                "PlexaLog->reward ad on show start , slotid: 60300",
                "get Android callback data: "
                "{\"functionName\":\"onFinish\",\"slotId\":\"60300\",\"isReward\":\"true\"}",
                "slotId: 60300 ,funcName: onFinish ,errMsg:  , isReward:true",
                "Plexa reward ad closed！",
                "Vesk 接口层：广告已经关闭",
                "收到加载回调，向上层回传",
                "PlexaLog->reward ad on show finish , slotid: 60300 ,isReward: True",
                "listener Ads_RewardShowFinish: 60300 true",
            }));
  EXPECT_EQ(manager->GetAdsPlayNum("60300"), 1);
  EXPECT_EQ(RecordedCalls("navo.android.LumoraSDKPlexa.showRewardAd"),
            Lines{"navo.android.LumoraSDKPlexa.showRewardAd(60300)"});
}

TEST_F(AdsManagerTest, InitRunsOnceAndRegistersEachHandlerOnce) {
  auto manager = AdsManager::Instance();
  manager->Init();
  manager->Init();
  // A second Init must stop before both the SDK call and the registrations; otherwise these sizes
  // would be 2 and each report would be handled twice.
  EXPECT_EQ(RecordedCalls("navo.android.LumoraSDKPlexa.initSdk").size(), 1u);
  EXPECT_EQ(LMRewardsAds::onLoadSuccessHandler.Size(), 1u);
  EXPECT_EQ(LMBannerAds::onCloseHandler.Size(), 1u);
  manager->LoadRewardAds("1");
  Settle();
  // One copy supplies both begin() and end() for the count, so the two iterators are sure to
  // belong to the same vector.
  const Lines lines = log.Lines();
  EXPECT_EQ(
      std::count(lines.begin(), lines.end(), "PlexaLog->reward ad on load success , slotid: 1"), 1);
  // Init attached the six clients, created the attribution host and the persistent host.
  auto adsObject = plexa::FindObject("AdsObject");
  ASSERT_TRUE(adsObject);
  EXPECT_TRUE(adsObject->IsPersistent());
  // The extra parentheses keep the commas between the template arguments from being read as
  // separators of macro arguments.
  EXPECT_TRUE(
      (lumora::testing::HoldsComponents<LMRewardAdsClient_iOS, LMInterstitialAdsClient_iOS,
                                        LMBannerAdsClient_iOS, RewardAd, InterstitialAd, BannerAd>(
          *adsObject)));
  EXPECT_TRUE(plexa::FindObject("AppsFlyerObj"));
  EXPECT_TRUE(plexa::FindObject("GlobalMono"));
}

// The handlers on the three APIs' lists hold the manager weakly and go with
// it: the lists keep nothing alive and are left as before Init.
TEST_F(AdsManagerTest, TheManagersHandlersEndWithIt) {
  // Adds up the sizes of five reward, four interstitial and four banner lists, which makes the 13
  // expected after Init with one handler on each. A new handler list has to be added here as well
  // as to that number.
  const auto registered = [] {
    return LMRewardsAds::onLoadSuccessHandler.Size() + LMRewardsAds::onLoadErrorHandler.Size() +
           LMRewardsAds::onShowHandler.Size() + LMRewardsAds::onCloseHandler.Size() +
           LMRewardsAds::onShowErrorHandler.Size() +
           LMInterstitialAds::onLoadSuccessHandler.Size() +
           LMInterstitialAds::onLoadErrorHandler.Size() + LMInterstitialAds::onCloseHandler.Size() +
           LMInterstitialAds::onClickedHandler.Size() + LMBannerAds::onLoadSuccessHandler.Size() +
           LMBannerAds::onLoadErrorHandler.Size() + LMBannerAds::onClickedHandler.Size() +
           LMBannerAds::onCloseHandler.Size();
  };
  // Holds the manager weakly on purpose: a shared_ptr in the test would itself keep the manager
  // alive past Forget(). The pointer that lock() gives for Init is a temporary and is gone at the
  // end of that statement.
  std::weak_ptr<AdsManager> weak = AdsManager::Instance();
  weak.lock()->Init();
  EXPECT_EQ(registered(), 13u);
  SdkTools::AdsManagerTestAccess::Forget();
  EXPECT_TRUE(weak.expired());
  // Zero is the sum over all the lists, so it also shows that no other handler was left on them.
  EXPECT_EQ(registered(), 0u);
}

// On the iOS road too Init attaches the three iOS receivers and then the
// three Android clients, in that order.
TEST_F(AdsManagerTest, OnTheIosRoadInitAttachesTheSixClientsToo) {
  // The switch has to come before Init, since Init is what sends the start-up call down one road
  // or the other.
  lumora::testing::UseIosStandinRoad();
  AdsManager::Instance()->Init();
  auto adsObject = plexa::FindObject("AdsObject");
  ASSERT_TRUE(adsObject);
  EXPECT_TRUE(
      (lumora::testing::HoldsComponents<LMRewardAdsClient_iOS, LMInterstitialAdsClient_iOS,
                                        LMBannerAdsClient_iOS, RewardAd, InterstitialAd, BannerAd>(
          *adsObject)));
  // Searching backwards from position 0 can match at the very start only, so this is a prefix
  // test: the first recorded call must be initSdk with "AdsObject" as its first argument. The
  // remaining arguments are left unchecked.
  EXPECT_EQ(IOSSdk::Standin::Recorder::Calls().front().rfind("initSdk(AdsObject, ", 0), 0u);
  EXPECT_TRUE(RecordedCalls("navo.android.LumoraSDKPlexa.initSdk").empty());
}

TEST_F(AdsManagerTest, AnExistingAdsObjectIsUsedAsFound) {
  auto found = plexa::CreateObject("AdsObject");
  auto existing = found->AddComponent<RewardAd>();
  AdsManager::Instance()->Init();
  // Init makes an AdsObject persistent when it creates one, but leaves the lifetime of a found one
  // alone, so this object would still go with its scene.
  EXPECT_FALSE(found->IsPersistent());
  EXPECT_EQ(found->GetComponent<RewardAd>(), existing);
  // The RewardAd already there plus the five other clients make six; attaching a second RewardAd
  // would give seven.
  EXPECT_EQ(found->Components().size(), 6u);
}

TEST_F(AdsManagerTest, OperationsBeforeInitDoNothingButReadinessQueriesGoThrough) {
  auto manager = AdsManager::Instance();
  manager->LoadRewardAds("60300");
  manager->ShowRewardAds("60300");
  manager->LoadInterstitialAds("60300");
  manager->ShowInterstitialAds("60300");
  manager->ShowBannerAds("60300", 1);
  manager->CloseBannerAds("60300");
  // The argument is a prefix, so this covers each recorded call under that package. It has to be
  // checked before the two readiness queries below, which do reach the SDK.
  EXPECT_TRUE(RecordedCalls("navo.android.").empty());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(manager->IsRewardReady("60300"));
  EXPECT_FALSE(manager->IsInterstitialReady("60300"));
  EXPECT_EQ(RecordedCalls("navo.android.LumoraSDKPlexa.is"),
            (Lines{"navo.android.LumoraSDKPlexa.isRewardAdReady(60300) -> false",
                   "navo.android.LumoraSDKPlexa.isInterstitialAdReady(60300) -> false"}));
  // The play counter is guarded as well: before Init it returns 0 and not the 1 it was asked to
  // add.
  EXPECT_EQ(SdkTools::AdsManagerTestAccess::AddAdsPlayNum(*manager, "60300", 1), 0);
}

// Showing a reward ad that is not ready does nothing at all, unlike an interstitial, whose show
// turns into a load.
TEST_F(AdsManagerTest, GuardsOfLoadAndShow) {
  auto manager = AdsManager::Instance();
  manager->Init();
  // Not ready: no play, no load.
  manager->ShowRewardAds("7");
  EXPECT_TRUE(RecordedCalls("navo.android.LumoraSDKPlexa.loadRewardAd").empty());
  EXPECT_TRUE(RecordedCalls("navo.android.LumoraSDKPlexa.showRewardAd").empty());
  EXPECT_EQ(manager->GetAdsPlayNum("7"), 0);
  // Ready: a load asks nothing more of the SDK; two shows count two plays.
  manager->LoadRewardAds("7");
  Settle();
  manager->LoadRewardAds("7");
  // Still one call after two requests: the second found slot 7 ready and stopped in the manager.
  // The check stands before the further show and load, which may add calls of their own.
  EXPECT_EQ(RecordedCalls("navo.android.LumoraSDKPlexa.loadRewardAd").size(), 1u);
  manager->ShowRewardAds("7");
  Settle();
  manager->LoadRewardAds("7");
  Settle();
  manager->ShowRewardAds("7");
  Settle();
  EXPECT_EQ(manager->GetAdsPlayNum("7"), 2);
  EXPECT_EQ(manager->GetAdsPlayNum("other"), 0);
  EXPECT_EQ(SdkTools::AdsManagerTestAccess::AddAdsPlayNum(*manager, "", 1), 0);
}

// There is no Settle() after the show, so the log holds just what is written during the call
// itself, before any load result is delivered.
TEST_F(AdsManagerTest, InterstitialShowLoadsInsteadWhenNotReady) {
  auto manager = AdsManager::Instance();
  manager->Init();
  log.Clear();
  manager->ShowInterstitialAds(SdkTools::AdsDefine::SlotIdDefine::insertId);
  EXPECT_EQ(log.Lines(), (Lines{"实现插屏广告回调", "调用Android插屏"}));
  EXPECT_EQ(RecordedCalls("navo.android.LumoraSDKPlexa.loadInterstitialAd"),
            Lines{"navo.android.LumoraSDKPlexa.loadInterstitialAd(60300)"});
  // A show that turned into a load is not a play, so the count stays at zero.
  EXPECT_EQ(manager->GetAdsPlayNum("60300"), 0);
}

TEST_F(AdsManagerTest, InterstitialCloseBroadcastsBeforeTheReload) {
  Listen(GlobalEventType::Ads_InterOnClose);
  auto manager = AdsManager::Instance();
  manager->Init();
  manager->LoadInterstitialAds("60300");
  Settle();
  log.Clear();
  manager->ShowInterstitialAds("60300");
  Settle();
  // The order is the point: the manager logs the close, then the listener runs, and the two lines
  // of the new load come after it. A listener therefore runs before the next load is requested.
  EXPECT_EQ(From(log.Lines(), "PlexaLog->interstitial ad on close, slotId:60300"),
            (Lines{"PlexaLog->interstitial ad on close, slotId:60300",
                   "listener Ads_InterOnClose: 60300", "实现插屏广告回调", "调用Android插屏"}));
  EXPECT_EQ(manager->GetAdsPlayNum("60300"), 1);
  // One load was asked for by the test and one was started by the close.
  EXPECT_EQ(RecordedCalls("navo.android.LumoraSDKPlexa.loadInterstitialAd").size(), 2u);
}

TEST_F(AdsManagerTest, RewardWithoutRewardIsLoggedFalseAndBroadcast) {
  Listen(GlobalEventType::Ads_RewardShowFinish);
  // Has to be set before the show, so that the finish report of that show carries no reward.
  Network().CallStatic<void>("setReward", false);
  auto manager = AdsManager::Instance();
  manager->Init();
  manager->LoadRewardAds("60300");
  Settle();
  manager->ShowRewardAds("60300");
  Settle();
  // The finish event is sent without a reward too, so its arrival alone does not mean one was
  // earned; a listener has to read the bool that follows the slot ID.
  EXPECT_EQ(
      From(log.Lines(), "PlexaLog->reward ad on show finish , slotid: 60300 ,isReward: False"),
      (Lines{"PlexaLog->reward ad on show finish , slotid: 60300 ,isReward: False",
             "listener Ads_RewardShowFinish: 60300 false"}));
}

// Listens to both close events, so that a broadcast under either name would leave a "listener"
// line for the loop below to find.
TEST_F(AdsManagerTest, BannerCloseIsLoggedWithTheInterstitialTextAndNotBroadcast) {
  Listen(GlobalEventType::Ads_BannerOnClose);
  Listen(GlobalEventType::Ads_InterOnClose);
  auto manager = AdsManager::Instance();
  manager->Init();
  manager->ShowBannerAds("60300", 2);
  Settle();
  manager->CloseBannerAds("60300");
  Settle();
  const Lines lines = log.Lines();
  EXPECT_EQ(lines.back(), "PlexaLog->interstitial ad on close, slotId:60300");
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "PlexaLog->interstitial ad on laod success, slotId:60300"),
            lines.end());
  for (const auto& line : lines) EXPECT_EQ(line.rfind("listener", 0), std::string::npos) << line;
  EXPECT_EQ(
      RecordedCalls("navo.android.BannerAdH.showAd"),
      Lines{"navo.android.BannerAdH.showAd(60300, 2, proxy:navo.android.base.BannerAdListener#1)"});
}

TEST_F(AdsManagerTest, MissingPublisherKeyIsAWarningWithoutValue) {
  plexa::Settings::Erase(AdsManager::kPubKeySetting);
  AdsManager::Instance()->Init();
  // Stops the test on an empty log, since the lines below index the first entry.
  ASSERT_FALSE(log.Entries().empty());
  // Being the first entry, the warning precedes the lines of SDK start-up. Its text names the
  // setting and not its value, and Init goes on without a key.
  EXPECT_EQ(log.Entries()[0].type, plexa::LogType::Warning);
  EXPECT_EQ(log.Entries()[0].message,
            "AdsManager: the publisher key setting \"lumora.pubKey\" is not set; the SDK is "
            "initialised without a key");
}

TEST_F(AdsManagerTest, NoKeyValueReachesTheLog) {
  auto manager = AdsManager::Instance();
  manager->Init();
  plexa::Engine::Step();  // starts the attribution host
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    EXPECT_EQ(line.find("AbCdEfGhIjKlMnOpQrStUv"), std::string::npos) << line;
  }
  // The developer key appears in the recorded call as its length alone, 22 characters.
  EXPECT_EQ(attribution.Calls().front(), "initialise(<redacted:22>, AppsFlyerObj)");
}

// The game-facing ad and analytics calls belong to the main thread: made on
// another one they are refused with the call's name, and nothing reaches
// the SDK; the SDK's reports, sent from its own thread, still arrive.
TEST_F(AdsManagerTest, AdCallsOffTheMainThreadAreRefused) {
  using lumora::testing::OffTheMainThread;
  using lumora::testing::RefusalOffTheMainThread;
  // Both instances are fetched on the main thread first, because Instance() is itself one of the
  // calls refused elsewhere.
  auto manager = AdsManager::Instance();
  auto reporter = SdkTools::ReporterManager::Instance();
  struct Case {
    std::string operation;
    std::function<void()> call;
  };
  // Each entry pairs a call with the name its refusal must carry. A new main-thread call gets its
  // check by adding an entry here.
  const Case cases[] = {
      {"AdsManager::Instance", [] { AdsManager::Instance(); }},
      {"AdsManager::Init", [&] { manager->Init(); }},
      {"AdsManager::InitAds", [&] { manager->InitAds(); }},
      {"AdsManager::LoadRewardAds", [&] { manager->LoadRewardAds("60300"); }},
      {"AdsManager::IsRewardReady", [&] { manager->IsRewardReady("60300"); }},
      {"AdsManager::ShowRewardAds", [&] { manager->ShowRewardAds("60300"); }},
      {"AdsManager::LoadInterstitialAds", [&] { manager->LoadInterstitialAds("60300"); }},
      {"AdsManager::IsInterstitialReady", [&] { manager->IsInterstitialReady("60300"); }},
      {"AdsManager::ShowInterstitialAds", [&] { manager->ShowInterstitialAds("60300"); }},
      {"AdsManager::MayShowInterstitialNow", [&] { manager->MayShowInterstitialNow(); }},
      {"AdsManager::InterstitialAllowedIn", [&] { manager->InterstitialAllowedIn(); }},
      {"AdsManager::ShowBannerAds", [&] { manager->ShowBannerAds("60300", 1); }},
      {"AdsManager::CloseBannerAds", [&] { manager->CloseBannerAds("60300"); }},
      {"AdsManager::GetAdsPlayNum", [&] { manager->GetAdsPlayNum("60300"); }},
      {"LMAds::InitializeSDK", [] { LMAds::InitializeSDK("AdsObject", "10327", kKey); }},
      {"LMAds::SetAppsFlyerConversionData", [] { LMAds::SetAppsFlyerConversionData("{}"); }},
      {"LumoraSdk::init", [] { LumoraSdk::init("AdsObject", "10327", kKey); }},
      {"LumoraSdk::setAppsFlyerConversionData",
       [] { LumoraSdk::setAppsFlyerConversionData("{}"); }},
      {"LMRewardsAds::LoadRewardAd", [] { LMRewardsAds::LoadRewardAd("AdsObject", "60300"); }},
      {"LMRewardsAds::PlayRewardAd", [] { LMRewardsAds::PlayRewardAd("AdsObject", "60300"); }},
      {"LMRewardsAds::IsAdReady", [] { LMRewardsAds::IsAdReady("AdsObject", "60300"); }},
      {"LMInterstitialAds::LoadAd", [] { LMInterstitialAds::LoadAd("AdsObject", "60300"); }},
      {"LMInterstitialAds::ShowAd", [] { LMInterstitialAds::ShowAd("AdsObject", "60300"); }},
      {"LMInterstitialAds::IsAdReady", [] { LMInterstitialAds::IsAdReady("AdsObject", "60300"); }},
      {"LMBannerAds::ShowAd", [] { LMBannerAds::ShowAd("AdsObject", "60300", 1); }},
      {"LMBannerAds::DestroyAd", [] { LMBannerAds::DestroyAd("AdsObject", "60300"); }},
      {"ReporterManager::Instance", [] { SdkTools::ReporterManager::Instance(); }},
      {"ReporterManager::SetBaseData", [&] { reporter->SetBaseData("t", "b"); }},
      {"ReporterManager::InitReporter", [&] { reporter->InitReporter(); }},
      {"ReporterManager::TrackEvent", [&] { reporter->TrackEvent("e", "l", "v"); }},
      {"AnalyticsSdk::Init", [] { AnalyticsSdk::Init({}, {}, {}, {}, {}, {}, {}, {}); }},
      {"AnalyticsSdk::SendEvent", [] { AnalyticsSdk::SendEvent("c", "a", "l", "v", {}, {}); }},
      {"AnalyticsSdk::SetDebug", [] { AnalyticsSdk::SetDebug(true); }},
      {"AnalyticsSdk::SendRealActiveEvent", [] { AnalyticsSdk::SendRealActiveEvent(); }},
      {"AnalyticsSdk::SetProperty", [] { AnalyticsSdk::SetProperty("n", "v"); }},
  };
  // The manager is not initialised yet, so the thread check must come before the guard for that: a
  // call that returned quietly at the guard would give no refusal and fail the comparison.
  for (const Case& c : cases) {
    EXPECT_EQ(RefusalOffTheMainThread(c.call), OffTheMainThread(c.operation));
  }
  // The refused Init must not have marked the manager as initialised, or the real Init below would
  // be skipped as a repeat.
  EXPECT_FALSE(manager->IsInitialised());
  EXPECT_EQ(RecordedCalls(), Lines{});
  EXPECT_EQ(log.Lines(), Lines{});

  // On the main thread the same manager works, and the SDK's reports come in.
  manager->Init();
  manager->LoadRewardAds("60300");
  Settle();
  EXPECT_TRUE(manager->IsRewardReady("60300"));
}

}  // namespace
