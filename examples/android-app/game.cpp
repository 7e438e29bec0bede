// The game's own native library in the Java-first road: the natives that the
// activity (GameActivity.java) calls. The plugin's library is already loaded
// and has adopted the VM. A game loads a rewarded video through the ads
// manager, shows it once it is ready, and listens on the API's close list.

#include <jni.h>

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

std::string Text(JNIEnv* env, jstring text) {
  const char* chars = env->GetStringUTFChars(text, nullptr);
  if (chars == nullptr) return {};
  std::string copy(chars);
  env->ReleaseStringUTFChars(text, chars);
  return copy;
}

// No C++ exception may unwind into the Java frames: report it and end the game.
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

extern "C" JNIEXPORT void JNICALL
Java_lumora_example_GameActivity_nativeStart(JNIEnv* env, jclass, jstring publisherKey) {
  try {
    Game& game = TheGame();
    game.frameThread = std::this_thread::get_id();
    plexa::Engine::BindMainThread();
    plexa::Settings::Set(SdkTools::AdsManager::kPubKeySetting, Text(env, publisherKey));
    game.onClose = LMRewardsAds::onCloseHandler.Subscribe(&OnClose);
    auto ads = SdkTools::AdsManager::Instance();
    ads->Init();
    ads->LoadRewardAds(kSlotId);
  } catch (...) {
    Fail("start");
  }
}

extern "C" JNIEXPORT jboolean JNICALL Java_lumora_example_GameActivity_nativeFrame(JNIEnv*,
                                                                                   jclass) {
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
  return game.done ? JNI_TRUE : JNI_FALSE;
}

extern "C" JNIEXPORT jstring JNICALL Java_lumora_example_GameActivity_nativeOutcome(JNIEnv* env,
                                                                                    jclass) {
  return env->NewStringUTF(TheGame().outcome.c_str());
}
