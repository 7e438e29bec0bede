// What writing the session's HTML page costs, for a session of N ad cycles
// on one rewarded slot (bench/support/ad_cycles.h: the page the browser test
// renders at 20,000). Counter "bytes": the page's size.
#include <benchmark/benchmark.h>

#include <string>

#include <lumora/inspector/html_report.h>
#include <lumora/inspector/model.h>

#include "../support/ad_cycles.h"

namespace {

void BM_HtmlReport(benchmark::State& state) {
  const auto cycles = static_cast<int>(state.range(0));
  const lumora::inspector::Model model = bench::AdCycles(cycles);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string page = lumora::inspector::HtmlReport(
        model, {"android", bench::AdCyclesLength(cycles)}, "2027-01-01 00:00:00 UTC");
    bytes = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_HtmlReport)->Arg(1)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
