// A readiness query from the API down to the Java call and back, against the
// same static call made through raw JNI with a cached method ID.
#include <benchmark/benchmark.h>
#include <jni.h>

#include <string>

#include <lumora/ads_api/lm_rewards_ads.h>
#include <lumora/platform/java/env.h>
#include <lumora/platform/java/method.h>
#include <lumora/platform/java/object.h>
#include <lumora/platform/java/text.h>
#include <lumora/platform/java/vm.h>

namespace {

void EnsureVm() {
  if (plexa::java::Vm::Current() == nullptr)
    plexa::java::Vm::Create(std::string(LUMORA_ENGINE_JAR) + ":" + LUMORA_STANDINS_JAR);
}

// The stand-in records every call; forgetting the record now and then keeps
// the growing list (and the garbage collector) out of the measurement.
void ForgetRecordedCalls(benchmark::State& state) {
  state.PauseTiming();
  plexa::java::Class::ForName("plexa.standins.Recorder").CallStatic<void>("reset");
  state.ResumeTiming();
}

void BM_RequestPath(benchmark::State& state) {
  EnsureVm();
  bool ready = false;
  const std::string slot = "60300";
  long calls = 0;
  for (auto _ : state) {
    ready = LMRewardsAds::IsAdReady("Main Camera", slot);
    benchmark::DoNotOptimize(ready);
    if (++calls % 8192 == 0) ForgetRecordedCalls(state);
  }
}
BENCHMARK(BM_RequestPath);

void BM_RawJniStaticCall_IsReady(benchmark::State& state) {
  EnsureVm();
  JNIEnv* env = plexa::java::Env();
  const plexa::java::Class sdk = plexa::java::Class::ForName("navo.android.LumoraSDKPlexa");
  const jmethodID method =
      env->GetStaticMethodID(sdk.Get(), "isRewardAdReady", "(Ljava/lang/String;)Z");
  const std::string slot = "60300";
  long calls = 0;
  for (auto _ : state) {
    if (++calls % 8192 == 0) ForgetRecordedCalls(state);
    // The text crosses as a new Java string each call, converted to UTF-16 as
    // correct code must (modified UTF-8 mangles NUL and non-BMP characters).
    std::u16string units;
    plexa::java::AppendUtf16(slot, units);
    jstring text = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                  static_cast<jsize>(units.size()));
    const jboolean ready = env->CallStaticBooleanMethod(sdk.Get(), method, text);
    env->DeleteLocalRef(text);
    if (env->ExceptionCheck()) env->ExceptionClear();
    benchmark::DoNotOptimize(ready);
  }
}
BENCHMARK(BM_RawJniStaticCall_IsReady);

}  // namespace
