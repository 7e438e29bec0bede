// Fuzzes the parse step of one Android client (chosen at build time by
// LUMORA_FUZZ_CLIENT: 1 rewarded, 2 interstitial, 3 banner). After every
// input, a known valid payload must still reach the client's list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <lumora/android/banner_ad.h>
#include <lumora/android/interstitial_ad.h>
#include <lumora/android/reward_ad.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>

namespace {

// Raised by Count alone; it runs on across inputs, so only its change between two reads means
// anything.
int gLoads = 0;
// The slot is the one in kValid; events for other slots leave the counter as it was.
void Count(const std::string& slot) {
  if (slot == "60300") ++gLoads;
}
void Ignore(const std::string&, const std::string&) {}
// Only the rewarded client has a finish list, so the other two builds leave this handler unused.
[[maybe_unused]] void IgnoreFinish(const std::string&, bool) {}

#if LUMORA_FUZZ_CLIENT == 1
void Parse(const std::string& data) { RewardAd::DataParse(data); }
const char* const kValid = R"({"functionName":"onLoad","slotId":"60300"})";
void Subscribe() {
  RewardAd::onLoadSuccessHandler.Add(&Count);
  RewardAd::onLoadErrorHandler.Add(&Ignore);
  RewardAd::onShowStartHandler.Add(&Count);
  RewardAd::onShowFinishHandler.Add(&IgnoreFinish);
  RewardAd::onShowErrorHandler.Add(&Ignore);
}
#elif LUMORA_FUZZ_CLIENT == 2
void Parse(const std::string& data) { InterstitialAd::DataParse(data); }
const char* const kValid = R"({"functionName":"onAdLoaded","slotId":"60300"})";
void Subscribe() {
  InterstitialAd::onLoadSuccessHandler.Add(&Count);
  InterstitialAd::onLoadErrorHandler.Add(&Ignore);
  InterstitialAd::onAdClosedHandler.Add(&Count);
  InterstitialAd::onAdClickedHandler.Add(&Count);
}
#else
void Parse(const std::string& data) { BannerAd::DataParse(data); }
const char* const kValid = R"({"functionName":"onAdLoaded","slotId":"60300"})";
void Subscribe() {
  BannerAd::onLoadSuccessHandler.Add(&Count);
  BannerAd::onLoadErrorHandler.Add(&Ignore);
  BannerAd::onAdClosedHandler.Add(&Count);
  BannerAd::onAdClickedHandler.Add(&Count);
}
#endif

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plexa::Engine::BindMainThread();
  plexa::Log::SetSink(nullptr);
  // Done once per process, not per input, because the check below expects one count per load.
  Subscribe();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built from pointer and size, so zero bytes inside the input reach the parser and no terminator
  // is needed.
  Parse(std::string(reinterpret_cast<const char*>(data), size));
  // Read after the fuzzed input, which may itself be a load for 60300: if that moves gLoads from 4
  // to 5, the valid payload must bring it to 6.
  const int before = gLoads;
  Parse(kValid);
  // The test is for exactly one more, so a lost event and one delivered twice both abort, which
  // the fuzzer reports as a crash.
  if (gLoads != before + 1) std::abort();  // the client must stay ready
  return 0;
}
