// One frame of the inspector's overlay in a headless GUI host with N slots
// recorded (each loaded once, so the timeline holds its last 500 entries);
// the table stays at its first scroll position.
#include <benchmark/benchmark.h>

#include <string>

#include <lumora/ads_api/ad_observer.h>
#include <lumora/inspector/ad_inspector.h>
#include <lumora/inspector/overlay.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/gui/headless_host.h>

namespace {

using lumora::AdActivity;
using lumora::AdFormat;

void BM_OverlayFrame(benchmark::State& state) {
  plexa::Engine::BindMainThread();
  auto& inspector = lumora::inspector::AdInspector::Instance();
  inspector.Clear();
  {
    plexa::gui::HeadlessHost host;
    lumora::inspector::ShowOverlay(true);
    for (int64_t i = 0; i < state.range(0); ++i) {
      const std::string slot = std::to_string(600000 + i);
      lumora::AdObservers::Report({AdFormat::Rewarded, AdActivity::LoadRequest, slot});
      lumora::AdObservers::Report({AdFormat::Rewarded, AdActivity::Loaded, slot});
    }
    if (inspector.Current().Slots().size() != static_cast<std::size_t>(state.range(0))) {
      state.SkipWithError("the inspector did not record every slot");
    }
    // Let the atlas take the rows' characters before timing.
    for (int i = 0; i < 3; ++i) host.RunFrame(&plexa::Engine::GuiPass);
    for (auto _ : state) host.RunFrame(&plexa::Engine::GuiPass);
    lumora::inspector::ShowOverlay(false);
  }
  inspector.Clear();
}
BENCHMARK(BM_OverlayFrame)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
