// The small game on the ads manager: it loads at its start, shows when ready,
// and grants coins only for a rewarded "Ads_RewardShowFinish".
#include "scenes/game_demo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "gui_driver.h"
#include "java/standins.h"
#include "platform/engine/scene.h"
#include "platform/engine/settings.h"
#include "quiet_attribution_client.h"
#include "sdk_tools/ads_manager.h"
#include "services/global_event_type.h"
#include "services/msg_dispatcher.h"

namespace {

using namespace std::chrono_literals;
using lumora::testing::Network;
using lumora::testing::RecordedCalls;
using Lines = std::vector<std::string>;

class GameDemoTest : public lumora::testing::StandinTest {
 protected:
  void SetUp() override {
    StandinTest::SetUp();
    InstallActivity();
    plexa::Settings::Set(SdkTools::AdsManager::kPubKeySetting, "9a8b7c6d5e4f30211203f4e5d6c7b8a9");
  }

  void Start() {
    game = plexa::CreateObject("Game")->AddComponent<GameDemo>();
    gui.Frame();
  }

  // Frames until `done`, for at most five seconds.
  void RunUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!done() && std::chrono::steady_clock::now() < end) {
      gui.Frame();
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(done());
  }

  std::string CoinLabel() const {
    for (const std::string& label : gui.Labels()) {
      if (label.starts_with("Coins: ")) return label;
    }
    return "<no coin label>";
  }

  bool Logged(const std::string& line) const {
    const Lines lines = log.Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  plexa::testing::QuietAttributionClient attribution;
  lumora::testing::GuiDriver gui;
  std::shared_ptr<GameDemo> game;
};

TEST_F(GameDemoTest, RewardedVideoGrantsCoinsShownOnScreenAndInTheLog) {
  Start();
  EXPECT_EQ(RecordedCalls("navo.android.LumoraSDKPlexa.loadRewardAd"),
            Lines{"navo.android.LumoraSDKPlexa.loadRewardAd(60300)"});
  EXPECT_EQ(CoinLabel(), "Coins: 0");
  RunUntil([&] { return SdkTools::AdsManager::Instance()->IsRewardReady("60300"); });
  gui.Click(GameDemo::kWatchAdLabel);
  RunUntil([&] { return game->Coins() == 10; });
  gui.Frame();
  EXPECT_EQ(CoinLabel(), "Coins: 10");
  // The grant follows the manager's broadcast of the finished video.
  const Lines lines = log.Lines();
  const auto finish =
      std::find(lines.begin(), lines.end(),
                "PlexaLog->reward ad on show finish , slotid: 60300 ,isReward: True");
  ASSERT_NE(finish, lines.end());
  ASSERT_NE(finish + 1, lines.end());
  EXPECT_EQ(*(finish + 1), "game: reward granted: +10 coins, total 10");
  // The next video is loaded for the next round.
  EXPECT_EQ(RecordedCalls("navo.android.LumoraSDKPlexa.loadRewardAd").size(), 2u);
}

TEST_F(GameDemoTest, VideoClosedWithoutRewardGrantsNothing) {
  Network().CallStatic<void>("setReward", false);
  Start();
  RunUntil([&] { return SdkTools::AdsManager::Instance()->IsRewardReady("60300"); });
  gui.Click(GameDemo::kWatchAdLabel);
  RunUntil([&] { return Logged("game: the video was closed before its end; no reward"); });
  EXPECT_EQ(game->Coins(), 0);
  EXPECT_EQ(CoinLabel(), "Coins: 0");
}

TEST_F(GameDemoTest, AskingBeforeTheVideoIsReadyWaitsForItThenShows) {
  Network().CallStatic<void>("latencyMs", 300);
  Start();
  gui.Click(GameDemo::kWatchAdLabel);
  EXPECT_EQ(game->Status(), "the rewarded video is not ready yet; waiting for it");
  EXPECT_TRUE(RecordedCalls("navo.android.LumoraSDKPlexa.showRewardAd").empty());
  RunUntil([&] { return game->Coins() == 10; });
  EXPECT_EQ(RecordedCalls("navo.android.LumoraSDKPlexa.showRewardAd"),
            Lines{"navo.android.LumoraSDKPlexa.showRewardAd(60300)"});
}

TEST_F(GameDemoTest, GivesUpWhenNoVideoBecomesReady) {
  Network().CallStatic<void>("neverReady", "60300");
  Start();
  gui.Click(GameDemo::kWatchAdLabel);
  // Engine time runs ahead, so every readiness check is due at once.
  for (int i = 0; i < 200 && game->Status() != "no rewarded video became ready; try again later";
       ++i) {
    plexa::Time::AdvanceForTesting(200ms);
    gui.Frame();
  }
  EXPECT_EQ(game->Status(), "no rewarded video became ready; try again later");
  EXPECT_TRUE(RecordedCalls("navo.android.LumoraSDKPlexa.showRewardAd").empty());
}

TEST_F(GameDemoTest, BroadcastsForOtherSlotsOrOfAnotherShapeAreIgnored) {
  Start();
  MsgDispatcher::SendMessage(GlobalEventType::Ads_RewardShowFinish,
                             MsgDispatcher::Args(std::string("other"), true));
  MsgDispatcher::SendMessage(GlobalEventType::Ads_RewardShowFinish);
  MsgDispatcher::SendMessage(GlobalEventType::Ads_RewardShowFinish, MsgDispatcher::Args(60300, 1));
  EXPECT_EQ(game->Coins(), 0);
  MsgDispatcher::SendMessage(GlobalEventType::Ads_RewardShowFinish,
                             MsgDispatcher::Args(std::string("60300"), true));
  EXPECT_EQ(game->Coins(), 10);
}

TEST_F(GameDemoTest, DestroyedGameStopsListening) {
  Start();
  plexa::Destroy(game);
  EXPECT_FALSE(MsgDispatcher::Instance()->HasEventListener(GlobalEventType::Ads_RewardShowFinish));
}

}  // namespace
