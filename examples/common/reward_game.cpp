// The game's own C++ (reward_game.h): it uses the plugin through the ads
// manager, as any game does, and offers the app three C functions to drive
// it.

#include "reward_game.h"

#include <exception>
#include <string>
#include <thread>

#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/settings.h>
#include <lumora/platform/events/connection.h>
#include <lumora/sdk_tools/ads_manager.h>

namespace {

constexpr const char* kSlotId = "60300";

struct Game {
  plexa::Connection onClose;
  std::thread::id frameThread;
  bool shown = false;
  bool done = false;
  std::string outcome = "waiting for the rewarded video";
};

Game& TheGame() {
  static Game game;
  return game;
}

// No C++ exception may unwind into the app's C or Objective-C frames:
// report it and end the game.
void Fail(const char* where) noexcept {
  Game& game = TheGame();
  game.done = true;
  try {
    throw;
  } catch (const std::exception& e) {
    game.outcome = std::string(where) + " failed: " + e.what();
  } catch (...) {
    game.outcome = std::string(where) + " failed";
  }
}

void OnClose(const std::string& slotId, bool shouldReward) {
  Game& game = TheGame();
  const bool onFrameThread = std::this_thread::get_id() == game.frameThread;
  game.done = true;
  game.outcome = std::string(shouldReward ? "rewarded" : "closed without reward") + " for slot " +
                 slotId +
                 (onFrameThread ? ", heard on the frame thread" : ", heard off the frame thread");
}

}  // namespace

extern "C" void ExampleGame_Start(const char* publisherKey) {
  try {
    Game& game = TheGame();
    game.frameThread = std::this_thread::get_id();
    plexa::Engine::BindMainThread();
    plexa::Settings::Set(SdkTools::AdsManager::kPubKeySetting, publisherKey);
    game.onClose = LMRewardsAds::onCloseHandler.Subscribe(&OnClose);
    auto ads = SdkTools::AdsManager::Instance();
    ads->Init();
    ads->LoadRewardAds(kSlotId);
  } catch (...) {
    Fail("start");
  }
}

extern "C" bool ExampleGame_Frame(void) {
  Game& game = TheGame();
  try {
    plexa::Engine::Frame();
    auto ads = SdkTools::AdsManager::Instance();
    if (!game.shown && !game.done && ads->IsRewardReady(kSlotId)) {
      game.shown = true;
      ads->ShowRewardAds(kSlotId);
    }
  } catch (...) {
    Fail("frame");
  }
  return game.done;
}

extern "C" const char* ExampleGame_Outcome(void) { return TheGame().outcome.c_str(); }
