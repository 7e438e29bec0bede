/*
 * Measures two ways of reaching a receiver: handler lists, raised and edited in place, and
 * messages sent by object and method name. The list raise has a plain vector loop over equally
 * built handlers as its baseline. The message benchmarks share one component that counts
 * deliveries; messages queue up until an engine step on the benchmark's thread delivers them, so
 * each benchmark binds that thread as the main one first.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/messages.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/events/handler_list.h>

namespace {

using IntHandler = plexa::Handler<void(int)>;

struct Counter {
  long total = 0;
  void Add(int v) { total += v; }
};

// The handlers all point at the one counter, so a pass over a vector of 16 with the value 1 adds
// 16 to its total.
std::vector<IntHandler> MakeHandlers(int n, const std::shared_ptr<Counter>& counter) {
  std::vector<IntHandler> handlers;
  for (int i = 0; i < n; ++i) handlers.push_back(IntHandler::Bind(counter, &Counter::Add));
  return handlers;
}

// A raise of N bound handlers through the list: one snapshot load, then the
// calls.
void BM_HandlerListRaise(benchmark::State& state) {
  auto counter = std::make_shared<Counter>();
  plexa::HandlerList<void(int)> list;
  for (const auto& h : MakeHandlers(static_cast<int>(state.range(0)), counter)) list.Add(h);
  for (auto _ : state) list.Raise(1);
  benchmark::DoNotOptimize(counter->total);
}
BENCHMARK(BM_HandlerListRaise)->Arg(1)->Arg(4)->Arg(16)->Arg(64);

// Baseline: the same N handlers called from a plain vector.
void BM_PlainVectorLoop(benchmark::State& state) {
  auto counter = std::make_shared<Counter>();
  const auto handlers = MakeHandlers(static_cast<int>(state.range(0)), counter);
  for (auto _ : state) {
    for (const auto& h : handlers) h(1);
    // Makes the compiler treat memory as read and changed after each pass, so the additions of
    // separate passes can't be merged into one.
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(counter->total);
}
BENCHMARK(BM_PlainVectorLoop)->Arg(1)->Arg(4)->Arg(16)->Arg(64);

// One add and one remove on a list of four other entries.
void BM_HandlerListAddRemove(benchmark::State& state) {
  auto counter = std::make_shared<Counter>();
  plexa::HandlerList<void(int)> list;
  for (const auto& h : MakeHandlers(4, counter)) list.Add(h);
  // Bound to a counter of its own, which sets it apart from the four entries already in the list.
  const auto h = IntHandler::Bind(std::make_shared<Counter>(), &Counter::Add);
  for (auto _ : state) {
    list.Add(h);
    list.Remove(h);
  }
}
BENCHMARK(BM_HandlerListAddRemove);

class Sink : public plexa::Component {
 public:
  // The round trip below waits on this count. It is raised and read on the thread that runs the
  // engine step, so relaxed order is enough.
  std::atomic<long> received{0};
  void On(const std::string&) { received.fetch_add(1, std::memory_order_relaxed); }
  bool ReceiveMessage(std::string_view method, const std::string& text) override {
    return plexa::DispatchMessage(*this, kMessages, method, text);
  }

 private:
  static constexpr plexa::MessageMethod<Sink> kMessages[] = {{"On", &Sink::On}};
};

const std::string kPayload = R"({"functionName":"onFinish","slotId":"60300","isReward":"true"})";

// The sender's cost of one SendMessage (the queue is drained between batches).
void BM_MessageDeliveryEnqueue(benchmark::State& state) {
  plexa::Engine::BindMainThread();
  plexa::Log::SetSink(nullptr);
  auto object = plexa::CreateObject("BenchObject");
  object->AddComponent<Sink>();
  long sent = 0;
  for (auto _ : state) {
    plexa::SendMessage("BenchObject", "On", kPayload);
    // Steps after sends 4096, 8192 and so on, with the clock stopped, to keep the queue from
    // growing for the whole run without charging delivery to the sender.
    if (++sent % 4096 == 0) {
      state.PauseTiming();
      plexa::Engine::Step();
      state.ResumeTiming();
    }
  }
  plexa::Engine::Step();
  plexa::Destroy(object);
}
BENCHMARK(BM_MessageDeliveryEnqueue);

// Enqueue on another thread until delivered on the main thread.
void BM_MessageDeliveryRoundTrip(benchmark::State& state) {
  plexa::Engine::BindMainThread();
  plexa::Log::SetSink(nullptr);
  auto object = plexa::CreateObject("BenchObject");
  auto sink = object->AddComponent<Sink>();
  std::atomic<long> requested{0};
  std::atomic<bool> stop{false};
  // Spins instead of sleeping, so no wake-up delay enters the measured time. It sends one message
  // for each request it has not yet answered.
  std::thread sender([&] {
    long done = 0;
    while (!stop.load(std::memory_order_acquire)) {
      if (requested.load(std::memory_order_acquire) > done) {
        plexa::SendMessage("BenchObject", "On", kPayload);
        ++done;
      }
    }
  });
  long expected = 0;
  for (auto _ : state) {
    // Only one message is under way at a time: in the third iteration this stores 3, the sender
    // has done 2 and sends once, and the loop steps until the count reaches 3.
    requested.store(++expected, std::memory_order_release);
    while (sink->received.load(std::memory_order_relaxed) < expected) plexa::Engine::Step();
  }
  // The sender uses this function's locals by reference, so it has to be stopped and joined before
  // they go out of scope.
  stop = true;
  sender.join();
  plexa::Destroy(object);
}
BENCHMARK(BM_MessageDeliveryRoundTrip);

}  // namespace
