// A minimal game: it starts the desktop road, supplies the publisher key as a
// setting, loads a rewarded video through the ads manager, shows it once it
// is ready, and pumps frames until the reward arrives on the API's close list.
// `minimal-game ios` takes the iOS road (the C++ stand-in of the iOS native
// SDK) instead of the Android one. Exits 0 on the reward, 1 with a message
// otherwise, 2 for an argument it does not know.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/settings.h>
#include <lumora/sdk_tools/ads_manager.h>
#include <lumora/standins/desktop_road.h>

#include "reward_flow.h"

int main(int argc, char** argv) {
  lumora::standins::DesktopRoadOptions road;
  if (argc > 1) {
    road.platform = lumora::ParseAdPlatform(argv[1]);
    if (argc > 2 || !road.platform) {
      std::fprintf(stderr, "usage: minimal-game [android|ios]\n");
      return 2;
    }
  }
  RewardFlow flow("60300");
  try {
    lumora::standins::StartDesktopRoad(road);
    const char* key = std::getenv("LUMORA_PUB_KEY");
    plexa::Settings::Set(SdkTools::AdsManager::kPubKeySetting,
                         key ? key : "0123456789abcdef0123456789abcdef");

    flow.Start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!flow.Done() && std::chrono::steady_clock::now() < deadline) {
      plexa::Engine::Frame();
      flow.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "minimal-game: %s\n", e.what());
    return 1;
  }
  if (!flow.Rewarded()) {
    std::fprintf(stderr, "minimal-game: %s\n",
                 flow.Done() ? "the video closed without a reward" : "no reward within 30 s");
    return 1;
  }
  std::printf("minimal-game: reward granted for slot %s on the %s road\n", flow.slotId().c_str(),
              std::string(lumora::ToString(lumora::SelectedAdPlatform())).c_str());
  return 0;
}
