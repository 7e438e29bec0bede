#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/gui/headless_host.h>
#include <lumora/services/log_component.h>

namespace {

// The seven lines a rewarded load callback writes, as the console collects them.
constexpr const char* kCallbackLines[] = {
    "get Android callback data: {\"functionName\":\"onLoad\",\"slotId\":\"60300\"}",
    "slotId: 60300 ,funcName: onLoad ,errMsg:  , isReward:",
    "Plexa reward ad laod success！",
    "Vesk 接口层：广告加载成功",
    "PlexaLog->",
    "reward ad on load success , slotid: 60300",
    "qiv reward ad on load success , slotid: 60300",
};

// One frame of a headless GUI host with the log console shown and N entries
// collected; the view stays at its first scroll position.
void BM_ConsoleFrame(benchmark::State& state) {
  plexa::Engine::BindMainThread();
  const plexa::Log::Sink previous = plexa::Log::SetSink([](plexa::LogType, const std::string&) {});
  {
    plexa::gui::HeadlessHost host;
    auto object = plexa::CreateObject("Console");
    auto console = object->AddComponent<LogComponent>();
    host.RunEngineFrame();
    const auto entries = state.range(0);
    for (int64_t i = 0; i < entries; ++i) {
      plexa::Log::Info(kCallbackLines[i % std::size(kCallbackLines)]);
    }
    host.Click("Show Log");
    while (host.InputPending()) host.RunEngineFrame();
    // Let the atlas take the entries' characters before timing.
    for (int i = 0; i < 3; ++i) host.RunEngineFrame();
    if (!console->IsShown() || console->Logs().size() != static_cast<size_t>(entries)) {
      state.SkipWithError("the console is not showing the entries");
    }
    for (auto _ : state) host.RunFrame(&plexa::Engine::GuiPass);
    plexa::Destroy(object);
  }
  plexa::Log::SetSink(previous);
}
BENCHMARK(BM_ConsoleFrame)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
