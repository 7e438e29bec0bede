// The game's own test of its reward flow, replayed from a session recorded
// on the desktop road (reward-session.jsonl, made with
// lumora::replay::Recorder): the native SDK is never asked, the game's real
// handlers run, and engine time is frozen and moved a frame at a time, so
// the reward arrives in the same frame on every run and machine.
// Exits 0 when it does, 1 with a message otherwise.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <utility>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/settings.h>
#include <lumora/replay/recording.h>
#include <lumora/replay/recording_reader.h>
#include <lumora/replay/replayer.h>
#include <lumora/sdk_tools/ads_manager.h>
#include <lumora/standins/desktop_road.h>

#include "reward_flow.h"

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : REWARD_SESSION;
  try {
    lumora::replay::RecordingRead read = lumora::replay::LoadRecording(path);
    for (const auto& error : read.errors) {
      std::fprintf(stderr, "minimal-game-replay: %s\n",
                   lumora::replay::Describe(path, error).c_str());
    }
    if (!read.recording || !read.errors.empty()) return 1;
    // The recording's road. The Android one still makes its Java objects, so
    // the VM starts with the stand-ins' jar, whose SDK the replay never calls.
    lumora::standins::DesktopRoadOptions road;
    road.platform = lumora::ParseAdPlatform(read.recording->header.road);
    lumora::standins::StartDesktopRoad(road);
    plexa::Settings::Set(SdkTools::AdsManager::kPubKeySetting, "0123456789abcdef0123456789abcdef");
    plexa::Time::FreezeForTesting();
    lumora::replay::Replayer replay(std::move(*read.recording));

    RewardFlow flow("60300");
    flow.Start();
    int frame = 0;
    while (!flow.Done() && frame < 600) {
      plexa::Time::AdvanceForTesting(std::chrono::milliseconds(16));
      plexa::Engine::Frame();
      flow.Frame();
      ++frame;
    }
    if (!flow.Rewarded() || replay.Divergences() != 0) {
      std::fprintf(stderr, "minimal-game-replay: no reward after %d frames (%zu divergences)\n",
                   frame, replay.Divergences());
      return 1;
    }
    // The frame is fixed by the recording's times: the same on every run.
    std::printf("minimal-game-replay: reward granted for slot %s in frame %d\n",
                flow.slotId().c_str(), frame);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "minimal-game-replay: %s\n", e.what());
    return 1;
  }
  return 0;
}
