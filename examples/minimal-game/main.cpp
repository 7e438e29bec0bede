// A minimal game: it starts the desktop road, supplies the publisher key as a
// setting, loads a rewarded video through the ads manager, shows it once it
// is ready, and pumps frames until the reward arrives on the API's close list.
// Exits 0 on the reward, 1 with a message otherwise.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>

#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/settings.h>
#include <lumora/platform/java/method.h>
#include <lumora/platform/java/object.h>
#include <lumora/platform/java/vm.h>
#include <lumora/sdk_tools/ads_manager.h>

namespace {

constexpr const char* kSlotId = "60300";
bool gDone = false;
bool gRewarded = false;

void OnClose(const std::string& slotId, bool shouldReward) {
  gDone = slotId == kSlotId;
  gRewarded = gDone && shouldReward;
}

}  // namespace

int main() {
  try {
    plexa::Engine::BindMainThread();
    plexa::java::Vm::Create(LUMORA_CLASS_PATH);
    // The game's activity, which a device has before the game starts.
    plexa::java::Class::ForName("plexa.standins.HostActivity").CallStatic<void>("install");
    const char* key = std::getenv("LUMORA_PUB_KEY");
    plexa::Settings::Set(SdkTools::AdsManager::kPubKeySetting,
                         key ? key : "0123456789abcdef0123456789abcdef");

    const auto closed = LMRewardsAds::onCloseHandler.Subscribe(&OnClose);
    auto ads = SdkTools::AdsManager::Instance();
    ads->Init();
    ads->LoadRewardAds(kSlotId);
    bool shown = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!gDone && std::chrono::steady_clock::now() < deadline) {
      plexa::Engine::Frame();
      if (!shown && ads->IsRewardReady(kSlotId)) {
        shown = true;
        ads->ShowRewardAds(kSlotId);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "minimal-game: %s\n", e.what());
    return 1;
  }
  if (!gRewarded) {
    std::fprintf(stderr, "minimal-game: %s\n",
                 gDone ? "the video closed without a reward" : "no reward within 30 s");
    return 1;
  }
  std::printf("minimal-game: reward granted for slot %s\n", kSlotId);
  return 0;
}
