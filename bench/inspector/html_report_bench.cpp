// What writing the session's HTML page costs: a session of N ad cycles on
// one rewarded slot (load, loaded, readiness query, show, shown, close with
// reward; every fourth load fails first and is retried), every entry kept on
// the timeline. Counter "bytes": the page's size.
#include <benchmark/benchmark.h>

#include <string>

#include <lumora/inspector/html_report.h>
#include <lumora/inspector/model.h>

namespace {

using lumora::AdActivity;
using lumora::AdFormat;
using lumora::inspector::Millis;
using A = AdActivity;

void BM_HtmlReport(benchmark::State& state) {
  const auto cycles = state.range(0);
  lumora::inspector::Model model;
  model.SetTimelineCapacity(static_cast<std::size_t>(cycles) * 10);
  const auto add = [&](AdActivity activity, long long at, std::string_view text = {},
                       bool flag = false) {
    model.Record({AdFormat::Rewarded, activity, "60300", text, flag}, Millis(at));
  };
  for (int64_t i = 0; i < cycles; ++i) {
    long long t = 4000 * i;
    add(A::LoadRequest, t);
    if (i % 4 == 0) {
      add(A::LoadFailed, t + 150, "no fill");
      t += 1000;
      add(A::LoadRequest, t);
    }
    add(A::Loaded, t + 180 + i % 200);
    add(A::ReadyQuery, t + 500, {}, true);
    add(A::ShowRequest, t + 510);
    add(A::Shown, t + 530);
    add(A::Closed, t + 2500, "rewarded", true);
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string page =
        lumora::inspector::HtmlReport(model, {"android", Millis(4000 * cycles)}, "now");
    bytes = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_HtmlReport)->Arg(1)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
