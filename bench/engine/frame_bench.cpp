// One frame step with a burst of rewarded-video payloads queued, each for the
// callback object behind 1 000 other scene objects: the step delivers until
// its message budget is spent and leaves the rest for the next frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/android/reward_ad.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/messages.h>
#include <lumora/platform/engine/scene.h>

#include "../support/wire_rewards_api.h"

namespace {

const std::string kPayload =
    R"({"functionName":"onFinish","slotId":"60300","error":"","isReward":"true"})";

struct Game {
  long closes = 0;
  void OnClose(const std::string&, bool reward) { closes += reward; }
};

void BM_FrameWithBurst(benchmark::State& state) {
  plexa::Engine::BindMainThread();
  auto logged = std::make_shared<std::size_t>(0);
  plexa::Log::SetSink([logged](plexa::LogType, const std::string& m) { *logged += m.size(); });
  for (int i = 0; i < 1000; ++i) plexa::CreateObject("Object " + std::to_string(i));
  plexa::CreateObject("AdsObject")->AddComponent<RewardAd>();
  lumora::bench::WireRewardsApi();
  auto game = std::make_shared<Game>();
  LMRewardsAds::onCloseHandler.Add(LMRewardsAds::LMRewardAdsDidClose::Bind(game, &Game::OnClose));
  const auto burst = static_cast<std::size_t>(state.range(0));
  const auto budget = plexa::Engine::MessageBudget();
  std::size_t delivered = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (std::size_t i = 0; i < burst; ++i) {
      plexa::SendMessage("AdsObject", "AndroidRewardAdsCallBack", kPayload);
    }
    state.ResumeTiming();
    plexa::Engine::Step();
    state.PauseTiming();
    delivered += burst - plexa::PendingMessageCount();
    plexa::Engine::SetMessageBudget(std::chrono::microseconds(0));
    plexa::Engine::Step();  // the rest, before the next burst
    plexa::Engine::SetMessageBudget(budget);
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(game->closes);
  state.counters["delivered_in_the_frame"] =
      static_cast<double>(delivered) / static_cast<double>(state.iterations());
  state.counters["budget_ms"] = std::chrono::duration<double, std::milli>(budget).count();
  plexa::Log::SetSink(nullptr);
  plexa::LoadScene();
}
BENCHMARK(BM_FrameWithBurst)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
// A million queued: each iteration queues and then delivers them all outside
// the timed part (about a second), so a few iterations tell the figure.
BENCHMARK(BM_FrameWithBurst)->Arg(1000000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
