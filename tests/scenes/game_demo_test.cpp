// The small game on the ads manager: it loads once at its start, then acts on
// the manager's events: shows when a video is loaded, tells the player when
// none will be, and grants coins only for a rewarded "Ads_RewardShowFinish".
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <lumora/analytics/talking_data_behaviour.h>
#include <lumora/platform/clients/desktop_session_analytics_client.h>
#include <lumora/platform/clients/session_analytics_client.h>
#include <lumora/platform/engine/application.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/engine/settings.h>
#include <lumora/platform/java/exception.h>
#include <lumora/scenes/game_demo.h>
#include <lumora/sdk_tools/ads_manager.h>
#include <lumora/services/global_event_type.h>
#include <lumora/services/msg_dispatcher.h>

#include "gui_driver.h"
#include "java/standins.h"
#include "quiet_attribution_client.h"

namespace {

using namespace std::chrono_literals;
using lumora::testing::Network;
using lumora::testing::RecordedCalls;
using Lines = std::vector<std::string>;

// A test that scripts its loads or settings does so before Start(), because the game asks for its
// video in its first frame and a later change would miss that load. From then on the test drives
// the frames itself, through `gui`, RunUntil() or Settle().
class GameDemoTest : public lumora::testing::StandinTest {
 protected:
  void SetUp() override {
    StandinTest::SetUp();
    InstallActivity();
    plexa::Settings::Set(SdkTools::AdsManager::kPubKeySetting, "9a8b7c6d5e4f30211203f4e5d6c7b8a9");
  }

  // Adding the component is not enough: the game's load request goes out in the frame that
  // follows, so callers may check the recorded calls as soon as this returns.
  void Start() {
    game = plexa::CreateObject("Game")->AddComponent<GameDemo>();
    gui.Frame();
  }

  // Frames until `done`, for at most five seconds.
  void RunUntil(const std::function<bool()>& done) {
    // The deadline runs on the real clock, so it also ends the wait in a test that has frozen
    // engine time.
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!done() && std::chrono::steady_clock::now() < end) {
      gui.Frame();
      // The pause gives the SDK's own thread time to send its events; the next frame then delivers
      // them.
      std::this_thread::sleep_for(1ms);
    }
    // The condition is evaluated once more here, so it has to stay true once reached. A failure
    // returns from this helper alone; the test's later lines still run.
    ASSERT_TRUE(done());
  }

  std::string CoinLabel() const {
    for (const std::string& label : gui.Labels()) {
      if (label.starts_with("Coins: ")) return label;
    }
    // A readable value instead of an empty string, so that a failed comparison says that the label
    // was missing.
    return "<no coin label>";
  }

  // Matches the whole line, not a part of it. The copy keeps both iterators in one container.
  bool Logged(const std::string& line) const {
    const Lines lines = log.Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  lumora::testing::QuietAttributionClient attribution;
  lumora::testing::GuiDriver gui;
  std::shared_ptr<GameDemo> game;
};

TEST_F(GameDemoTest, RewardedVideoGrantsCoinsShownOnScreenAndInTheLog) {
  Start();
  EXPECT_EQ(RecordedCalls("navo.android.LumoraSDKPlexa.loadRewardAd"),
            Lines{"navo.android.LumoraSDKPlexa.loadRewardAd(60300)"});
  EXPECT_EQ(CoinLabel(), "Coins: 0");
  // Without this wait the click would take the "not ready yet" path, which has its own test below.
  RunUntil([&] { return SdkTools::AdsManager::Instance()->IsRewardReady("60300"); });
  gui.Click(GameDemo::kWatchAdLabel);
  RunUntil([&] { return game->Coins() == 10; });
  // The coins may have changed after the last frame drew its labels, so the label is read after
  // one more.
  gui.Frame();
  EXPECT_EQ(CoinLabel(), "Coins: 10");
  // The grant follows the manager's broadcast of the finished video.
  const Lines lines = log.Lines();
  const auto finish =
      std::find(lines.begin(), lines.end(),
                "PlexaLog->reward ad on show finish , slotid: 60300 ,isReward: True");
  // Both assertions guard the dereference of `finish + 1` below: the line must exist and must not
  // be the last one.
  ASSERT_NE(finish, lines.end());
  ASSERT_NE(finish + 1, lines.end());
  // Being the very next line shows the order: first the manager reports the finish, then the game
  // grants 10 coins.
  EXPECT_EQ(*(finish + 1), "game: reward granted: +10 coins, total 10");
  // The next video is loaded for the next round.
  EXPECT_EQ(RecordedCalls("navo.android.LumoraSDKPlexa.loadRewardAd").size(), 2u);
}

TEST_F(GameDemoTest, VideoClosedWithoutRewardGrantsNothing) {
  Network().CallStatic<void>("setReward", false);
  Start();
  RunUntil([&] { return SdkTools::AdsManager::Instance()->IsRewardReady("60300"); });
  gui.Click(GameDemo::kWatchAdLabel);
  // The coins stay at 0 in this case, so they can't signal the end. Checking them without this
  // wait would pass even before the video had closed.
  RunUntil([&] { return Logged("game: the video was closed before its end; no reward"); });
  EXPECT_EQ(game->Coins(), 0);
  EXPECT_EQ(CoinLabel(), "Coins: 0");
}

TEST_F(GameDemoTest, AskingBeforeTheVideoIsReadyWaitsForItThenShows) {
  // The delay keeps the load under way while the click right after Start() is handled.
  Network().CallStatic<void>("latencyMs", 300);
  Start();
  gui.Click(GameDemo::kWatchAdLabel);
  EXPECT_EQ(game->Status(), "the rewarded video is not ready yet; waiting for it");
  EXPECT_TRUE(RecordedCalls("navo.android.LumoraSDKPlexa.showRewardAd").empty());
  // No second click is made: the game remembers the request and shows the video when the loaded
  // event arrives.
  RunUntil([&] { return game->Coins() == 10; });
  EXPECT_EQ(RecordedCalls("navo.android.LumoraSDKPlexa.showRewardAd"),
            Lines{"navo.android.LumoraSDKPlexa.showRewardAd(60300)"});
}

TEST_F(GameDemoTest, WithoutFillOrSettingsItLoadsOnceAndTellsThePlayer) {
  Network().CallStatic<void>("fillPercent", 0);
  Network().CallStatic<void>("latencyMs", 300);
  // With engine time frozen, a retry could come due only through the advance of one hour below.
  plexa::Time::FreezeForTesting();
  Start();
  gui.Click(GameDemo::kWatchAdLabel);
  EXPECT_EQ(game->Status(), "the rewarded video is not ready yet; waiting for it");
  Settle();
  EXPECT_EQ(game->Status(), "no rewarded video is available (no fill); try again later");
  gui.Click(GameDemo::kWatchAdLabel);
  // The first status carries the reason because it comes from the failure event. This click finds
  // the load already given up, so the game answers at once and asks for no new load.
  EXPECT_EQ(game->Status(), "no rewarded video is available; try again later");
  plexa::Time::AdvanceForTesting(std::chrono::hours(1));
  gui.Frame();
  Settle();
  // One load after an hour: neither the second click nor the passing time started another.
  EXPECT_EQ(RecordedCalls("navo.android.LumoraSDKPlexa.loadRewardAd").size(), 1u);
  EXPECT_TRUE(RecordedCalls("navo.android.LumoraSDKPlexa.showRewardAd").empty());
}

// The stand-in SDK throws from the named method for its next `calls` calls.
void FailCallsOf(const std::string& method, int calls) {
  Network().CallStatic<void>("failCallsOf", method, calls,
                             std::string("java.lang.IllegalStateException"));
}

TEST_F(GameDemoTest, AFailedReadinessCheckLeavesTheButtonWorking) {
  Start();
  RunUntil([&] { return SdkTools::AdsManager::Instance()->IsRewardReady("60300"); });
  // Scripted after the wait, since the wait's own readiness checks could use up the single failure
  // meant for the click.
  FailCallsOf("isRewardAdReady", 1);
  try {
    gui.Click(GameDemo::kWatchAdLabel);
    // Reached only if Click() returns normally; without it the test would pass when no exception
    // came.
    ADD_FAILURE() << "the failed check did not reach the frame";
  } catch (const plexa::java::JavaException& failure) {
    EXPECT_EQ(failure.Message(), "isRewardAdReady: scripted failure");
  }
  // The exception cut the click short, so the driver ends that input before the next click begins.
  gui.FinishInput();
  EXPECT_EQ(game->Status(), GameDemo::kFailedStatus);
  EXPECT_TRUE(RecordedCalls("navo.android.LumoraSDKPlexa.showRewardAd").empty());

  // The failure was scripted for one call, so this check succeeds and the video loaded earlier is
  // shown without a new load.
  gui.Click(GameDemo::kWatchAdLabel);
  RunUntil([&] { return game->Coins() == 10; });
  EXPECT_EQ(RecordedCalls("navo.android.LumoraSDKPlexa.showRewardAd"),
            Lines{"navo.android.LumoraSDKPlexa.showRewardAd(60300)"});
}

// Closes the game's banner when the application quits; placed before the
// session component, so its failure comes first.
class BannerCloser : public plexa::Component {
 protected:
  void OnApplicationQuit() override { SdkTools::AdsManager::Instance()->CloseBannerAds("60300"); }
};

TEST_F(GameDemoTest, TheSessionClosesAtQuitEvenWhenAnEarlierQuitStepFails) {
  plexa::Settings::Set(TalkingDataBehaviour::appKeySetting, "0123456789abcdef0123456789abcdef");
  auto sessions = std::make_shared<plexa::clients::DesktopSessionAnalyticsClient>();
  plexa::clients::SetSessionAnalyticsClient(sessions);
  auto object = plexa::CreateObject("Game");
  object->AddComponent<BannerCloser>();
  object->AddComponent<TalkingDataBehaviour>();
  game = object->AddComponent<GameDemo>();
  gui.Frame();
  // Unless a session is open here, the count of 0 after the quit would prove nothing.
  ASSERT_EQ(sessions->OpenSessions(), 1u);
  FailCallsOf("destroyAd", 1);
  log.Clear();

  // The engine catches the exception, logs it as the one line expected below and goes on to the
  // next component, which closes the session.
  EXPECT_NO_THROW(plexa::Application::Quit());
  EXPECT_EQ(sessions->OpenSessions(), 0u);
  EXPECT_EQ(log.Lines(), Lines{"OnApplicationQuit threw: java.lang.IllegalStateException: "
                               "destroyAd: scripted failure"});
  EXPECT_EQ(RecordedCalls("navo.android.BannerAdH"),
            Lines{"navo.android.BannerAdH.destroyAd(60300)"});
  plexa::clients::SetSessionAnalyticsClient(nullptr);
}

TEST_F(GameDemoTest, WithRetryAndPreloadItRecoversAndRefillsByItself) {
  // These values give nominal delays of 500 ms and then 1000 ms, within the three attempts
  // allowed.
  plexa::Settings::Set("ads.retry.maxAttempts", "3");
  plexa::Settings::Set("ads.retry.baseDelayMs", "500");
  plexa::Settings::Set("ads.rewarded.preload", "true");
  // Scripted failures queue up: two calls fail the first load and the first retry, and the second
  // retry succeeds.
  Network().CallStatic<void>("nextLoadFails", std::string("no fill"));
  Network().CallStatic<void>("nextLoadFails", std::string("no fill"));
  plexa::Time::FreezeForTesting();
  Start();
  Settle();
  EXPECT_EQ(game->Status(),
            "the rewarded video failed to load (no fill); the ads manager tries again");
  gui.Click(GameDemo::kWatchAdLabel);
  // The retries come at most 500 ms and then 1000 ms later; the second loads.
  for (int i = 0; i < 2; ++i) {
    // One second covers either delay. The frame then runs the retry that fell due, and Settle()
    // delivers its result, which schedules the next one.
    plexa::Time::AdvanceForTesting(1000ms);
    gui.Frame();
    Settle();
  }
  Settle();  // the video the game waited for is shown and closed
  EXPECT_EQ(game->Coins(), 10);
  Settle();  // the manager's preload
  EXPECT_TRUE(SdkTools::AdsManager::Instance()->IsRewardReady("60300"));
  gui.Click(GameDemo::kWatchAdLabel);
  // The first Settle() brings the close and starts the preload; the second delivers the loaded
  // video.
  Settle();
  Settle();
  EXPECT_EQ(game->Coins(), 20);
  // The game's one load at its start, two retries, a preload after each close.
  EXPECT_EQ(RecordedCalls("navo.android.LumoraSDKPlexa.loadRewardAd").size(), 5u);
  EXPECT_EQ(RecordedCalls("navo.android.LumoraSDKPlexa.showRewardAd").size(), 2u);
  EXPECT_EQ(game->Status(), "a rewarded video is ready");
}

TEST_F(GameDemoTest, BroadcastsForOtherSlotsOrOfAnotherShapeAreIgnored) {
  Start();
  MsgDispatcher::SendMessage(GlobalEventType::Ads_RewardShowFinish,
                             MsgDispatcher::Args(std::string("other"), true));
  MsgDispatcher::SendMessage(GlobalEventType::Ads_RewardShowFinish);
  // The right number of arguments but the wrong types: integers where the game expects the slot's
  // string and a bool.
  MsgDispatcher::SendMessage(GlobalEventType::Ads_RewardShowFinish, MsgDispatcher::Args(60300, 1));
  EXPECT_EQ(game->Coins(), 0);
  // A matching broadcast shows that the game was listening, so the 0 above comes from its
  // filtering. The grant is made inside SendMessage(), without a frame.
  MsgDispatcher::SendMessage(GlobalEventType::Ads_RewardShowFinish,
                             MsgDispatcher::Args(std::string("60300"), true));
  EXPECT_EQ(game->Coins(), 10);
}

TEST_F(GameDemoTest, DestroyedGameStopsListening) {
  Start();
  // `game` still holds the object, so it is the engine's destruction, not the end of the last
  // pointer, that has to remove the handlers.
  plexa::Destroy(game);
  EXPECT_FALSE(MsgDispatcher::Instance()->HasEventListener(GlobalEventType::Ads_RewardShowFinish));
  const auto ads = SdkTools::AdsManager::Instance();
  EXPECT_TRUE(ads->onRewardLoaded.Empty());
  EXPECT_TRUE(ads->onRewardLoadFailed.Empty());
  EXPECT_TRUE(ads->onRewardShowFailed.Empty());
}

}  // namespace
