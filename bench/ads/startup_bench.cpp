// A game's start-up on the Android road: from the Java VM's start to
// AdsManager::Init returning (the SDK's initialisation included). A VM starts
// once per process, so each run of this binary measures one start: compare
// the medians of several runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <lumora/platform/engine/engine.h>
#include <lumora/platform/java/method.h>
#include <lumora/platform/java/vm.h>
#include <lumora/sdk_tools/ads_manager.h>

namespace {

void BM_StartUpToAdsManagerInit(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    plexa::java::Vm::Create(std::string(LUMORA_ENGINE_JAR) + ":" + LUMORA_STANDINS_JAR);
    const auto vmReady = std::chrono::steady_clock::now();
    plexa::Engine::BindMainThread();
    plexa::java::Class::ForName("plexa.standins.HostActivity").CallStatic<void>("install");
    SdkTools::AdsManager::Instance()->Init();
    // The plugin's part: everything after the VM is up.
    state.counters["after_vm_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - vmReady)
            .count();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_StartUpToAdsManagerInit)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
