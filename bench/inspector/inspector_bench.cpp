// What an ad request or event pays for the inspector: the observers' report
// with no observer (the inspector disabled), and with the inspector
// recording it (slot update and timeline entry).
#include <benchmark/benchmark.h>

#include <string>

#include <lumora/ads_api/ad_observer.h>
#include <lumora/inspector/ad_inspector.h>

namespace {

using lumora::AdActivity;
using lumora::AdFormat;

const std::string kSlot = "60300";

void BM_Report_InspectorDisabled(benchmark::State& state) {
  lumora::inspector::AdInspector::Instance().Disable();
  for (auto _ : state) {
    lumora::AdObservers::Report({AdFormat::Rewarded, AdActivity::Loaded, kSlot});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Report_InspectorDisabled);

void BM_Report_InspectorRecording(benchmark::State& state) {
  auto& inspector = lumora::inspector::AdInspector::Instance();
  inspector.Enable();
  for (auto _ : state) {
    lumora::AdObservers::Report({AdFormat::Rewarded, AdActivity::Loaded, kSlot});
    benchmark::ClobberMemory();
  }
  inspector.Disable();
  inspector.Clear();
}
BENCHMARK(BM_Report_InspectorRecording);

}  // namespace
