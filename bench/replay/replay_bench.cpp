// What recording costs a game: a native SDK request (bare, through the tap
// with the SDK's part a plain function, and as the game makes it, a
// readiness query of LMRewardsAds on the iOS road against its stand-in) and
// a delivered payload, each with the recorder off (the default) and on
// (writing to a file once a frame).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/ios/standin/ios_sdk_standin.h>
#include <lumora/platform/engine/component.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/messages.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/replay/recorder.h>
#include <lumora/replay/tap/native_sdk_tap.h>

namespace {

using lumora::replay::NativeRequest;
using lumora::replay::Recorder;
using lumora::replay::Road;

const std::string kSlot = "60300";
const std::string kPayload = R"({"callbackFunc":"AdLoadSuccess","unitIdKey":"60300"})";

std::filesystem::path RecordingPath() {
  return std::filesystem::temp_directory_path() /
         ("lumora-replay-bench-" + std::to_string(::getpid()) + ".jsonl");
}

// A readiness query through the tap; the SDK's part is a plain function.
void BM_NativeRequest(benchmark::State& state) {
  plexa::Engine::BindMainThread();
  const bool recording = state.range(0) != 0;
  if (recording) Recorder::Start(RecordingPath());
  for (auto _ : state) {
    const bool ready = NativeRequest(Road::iOS, "isRewardAdReady", {kSlot}, [] { return true; });
    benchmark::DoNotOptimize(ready);
  }
  if (recording) Recorder::Stop();
  std::filesystem::remove(RecordingPath());
}
BENCHMARK(BM_NativeRequest)->ArgName("recording")->Arg(0)->Arg(1);

// LMRewardsAds::IsAdReady on the iOS road, the stand-in answering; a frame
// step every 100 queries writes the recorded lines out.
void BM_GameReadinessQuery(benchmark::State& state) {
  plexa::Engine::BindMainThread();
  lumora::SelectAdPlatform(lumora::AdPlatform::iOS);
  IOSSdk::Standin::Install();
  const bool recording = state.range(0) != 0;
  if (recording) Recorder::Start(RecordingPath());
  int queries = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LMRewardsAds::IsAdReady("AdsObject", kSlot));
    if (++queries % 100 == 0) plexa::Engine::Step();
  }
  if (recording) Recorder::Stop();
  std::filesystem::remove(RecordingPath());
}
BENCHMARK(BM_GameReadinessQuery)->ArgName("recording")->Arg(0)->Arg(1);

class Receiver final : public plexa::Component {
 public:
  bool ReceiveMessage(std::string_view, const std::string& text) override {
    benchmark::DoNotOptimize(text.data());
    return true;
  }
};

// One payload sent and delivered by a frame step to a receiver.
void BM_PayloadDelivery(benchmark::State& state) {
  plexa::Engine::BindMainThread();
  auto object = plexa::CreateObject("AdsObject");
  object->AddComponent<Receiver>();
  const bool recording = state.range(0) != 0;
  if (recording) {
    Recorder::Start(RecordingPath());
    // The recorder writes payloads once a request has named the road.
    NativeRequest(Road::iOS, "loadRewardAd", {kSlot}, [] {});
  }
  for (auto _ : state) {
    plexa::SendMessage("AdsObject", "OCRewardAdsCallBack", kPayload);
    plexa::Engine::Step();
  }
  if (recording) Recorder::Stop();
  std::filesystem::remove(RecordingPath());
  plexa::Destroy(object);
}
BENCHMARK(BM_PayloadDelivery)->ArgName("recording")->Arg(0)->Arg(1);

}  // namespace
