// Cost of the Java bridge against raw JNI. The bridge call and its baseline
// pass the same arguments (a new Java string, an int, a boolean, an object)
// to the same static method; the raw call uses a cached method ID and does
// what correct raw code must (convert the UTF-8 text to UTF-16, since JNI's
// modified UTF-8 mangles NUL and characters outside the BMP; check for an
// exception; free the local string).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <lumora/platform/engine/component.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/java/java.h>

namespace {

using plexa::java::Class;
using plexa::java::Object;
using plexa::java::StaticMethod;

using Target = plexa::java::Typed<"plexa.bench.Bench$Target">;
using TargetMethod = StaticMethod<void(std::string, std::int32_t, bool, Target)>;

constexpr const char* kBench = "plexa.bench.Bench";

plexa::java::Vm& BenchVm() {
  static plexa::java::Vm& vm =
      plexa::java::Vm::Create(std::string(LUMORA_ENGINE_JAR) + ":" + LUMORA_BENCH_JAR, {"-Xss2m"});
  return vm;
}

void BM_RawJniStaticCall(benchmark::State& state) {
  BenchVm();
  JNIEnv* env = plexa::java::Env();
  const Class bench = Class::ForName(kBench);
  const Object target = Object::New("plexa.bench.Bench$Target");
  jclass cls = bench.Get();
  jmethodID method =
      env->GetStaticMethodID(cls, "target", "(Ljava/lang/String;IZLplexa/bench/Bench$Target;)V");
  const std::string slotId = "60300";
  for (auto _ : state) {
    std::u16string units;
    plexa::java::AppendUtf16(slotId, units);
    jstring text = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                  static_cast<jsize>(units.size()));
    env->CallStaticVoidMethod(cls, method, text, 2, JNI_TRUE, target.Get());
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
      state.SkipWithError("the call threw");
    }
    env->DeleteLocalRef(text);
  }
}
BENCHMARK(BM_RawJniStaticCall);

// A call by name through its handle, resolved once where the call is written.
void BM_BridgeStaticCall(benchmark::State& state) {
  BenchVm();
  const TargetMethod target(Class::ForName(kBench), "target");
  const Target object(Object::New("plexa.bench.Bench$Target"));
  const std::string slotId = "60300";
  for (auto _ : state) {
    target(slotId, 2, true, object);
  }
}
BENCHMARK(BM_BridgeStaticCall);

// Resolution, which a handle does once: one GetStaticMethodID with the
// signature derived from the handle's type.
void BM_BridgeResolve(benchmark::State& state) {
  BenchVm();
  const Class bench = Class::ForName(kBench);
  for (auto _ : state) {
    const TargetMethod target(bench, "target");
    benchmark::DoNotOptimize(&target);
  }
}
BENCHMARK(BM_BridgeResolve);

void BM_RawJniResolve(benchmark::State& state) {
  BenchVm();
  JNIEnv* env = plexa::java::Env();
  const Class bench = Class::ForName(kBench);
  for (auto _ : state) {
    jmethodID method = env->GetStaticMethodID(bench.Get(), "target",
                                              "(Ljava/lang/String;IZLplexa/bench/Bench$Target;)V");
    benchmark::DoNotOptimize(method);
  }
}
BENCHMARK(BM_RawJniResolve);

// A one-shot call by name: resolution and the call.
void BM_BridgeOneShotCall(benchmark::State& state) {
  BenchVm();
  const Class bench = Class::ForName(kBench);
  const Target object(Object::New("plexa.bench.Bench$Target"));
  const std::string slotId = "60300";
  for (auto _ : state) {
    bench.CallStatic<void>("target", slotId, 2, true, object);
  }
}
BENCHMARK(BM_BridgeOneShotCall);

class Sink : public plexa::Component {
 public:
  void OnPayload(const std::string&) {}
  bool ReceiveMessage(std::string_view method, const std::string& text) override {
    return plexa::DispatchMessage(*this, kMessages, method, text);
  }

 private:
  static constexpr plexa::MessageMethod<Sink> kMessages[] = {{"OnPayload", &Sink::OnPayload}};
};

// The Java side's cost of one PlexaPlayer.SendMessage (a JNI native call,
// three strings converted, one enqueue); the queue is drained between
// batches, outside the measurement.
void BM_SendMessageFromJava(benchmark::State& state) {
  BenchVm();
  plexa::Engine::BindMainThread();
  auto receiver = plexa::CreateObject("BenchReceiver");
  receiver->AddComponent<Sink>();
  const Class bench = Class::ForName(kBench);
  constexpr int kBatch = 1000;
  for (auto _ : state) {
    bench.CallStatic<void>("sendMany", kBatch);
    state.PauseTiming();
    plexa::Engine::Step();
    state.ResumeTiming();
  }
  state.counters["per_message"] = benchmark::Counter(
      kBatch, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  plexa::Destroy(receiver);
  plexa::Engine::Step();
}
BENCHMARK(BM_SendMessageFromJava);

}  // namespace
