// The C seam to the iOS native ad SDK: registration of the SDK's table and
// payload delivery from any thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <lumora/ios/ios_native_sdk.h>
#include <lumora/ios/lumora_ios_native.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/scene.h>

#include "ios_payload_sink.h"

namespace {

using IOSSdk::NativeSdk;
using lumora::testing::PayloadSink;
using Texts = std::vector<std::string>;

// Stub functions for a full SDK table. They hold no state but the static load counter, because the
// table's entries are plain function pointers and cannot carry an object.
struct Counting {
  // Shared by the rewarded and interstitial load entries, and not reset by Table.
  static inline int loads = 0;
  static void Init(void*, const char*, const char*, const char*) {}
  static void Text(void*, const char*) {}
  static void Load(void*, const char*) { ++loads; }
  // The answer shows which table was called: a table built with a real context says true, one
  // built with nullptr says false.
  static bool Ready(void* context, const char*) { return context != nullptr; }
  static void Banner(void*, const char*, int32_t) {}
  static LumoraIOSNativeSdk Table(void* context) {
    // Value-initialised, so a member that is not set below would be null rather than garbage.
    LumoraIOSNativeSdk t{};
    t.version = LUMORA_IOS_NATIVE_SDK_VERSION;
    t.context = context;
    t.initSdk = &Init;
    t.setAppsFlyerConversionData = &Text;
    t.loadRewardAd = &Load;
    t.isRewardAdReady = &Ready;
    t.showRewardAd = &Text;
    t.loadInterstitialAd = &Load;
    t.isInterstitialAdReady = &Ready;
    t.showInterstitialAd = &Text;
    t.showBannerAd = &Banner;
    t.destroyBannerAd = &Text;
    return t;
  }
};

TEST(IosNativeSeamTest, RegistrationRefusesIncompleteTablesAndKeepsTheLastGoodOne) {
  int context = 0;
  LumoraIOSNativeSdk good = Counting::Table(&context);
  ASSERT_EQ(LumoraIOS_RegisterNativeSdk(&good), LUMORA_IOS_OK);
  EXPECT_TRUE(NativeSdk::IsRegistered());

  // Both bad tables carry a null context. Had either one replaced the good table, the readiness
  // check further down would return false.
  LumoraIOSNativeSdk wrongVersion = Counting::Table(nullptr);
  wrongVersion.version = LUMORA_IOS_NATIVE_SDK_VERSION + 1;
  LumoraIOSNativeSdk missing = Counting::Table(nullptr);
  missing.destroyBannerAd = nullptr;
  EXPECT_EQ(LumoraIOS_RegisterNativeSdk(&wrongVersion), LUMORA_IOS_INVALID_ARGUMENT);
  EXPECT_EQ(LumoraIOS_RegisterNativeSdk(&missing), LUMORA_IOS_INVALID_ARGUMENT);
  // The good table (its context included) is still the one called.
  EXPECT_TRUE(NativeSdk::IsRewardAdReady("1"));
  NativeSdk::LoadRewardAd("1");
  EXPECT_EQ(Counting::loads, 1);

  // The table is copied: changing the caller's struct changes nothing.
  good.context = nullptr;
  // If the seam kept only the caller's pointer, Ready would now see the null context and return
  // false.
  EXPECT_TRUE(NativeSdk::IsRewardAdReady("1"));

  // Null is not an invalid table but the way to unregister, so it returns OK. It also drops the
  // pointer to this function's local context.
  ASSERT_EQ(LumoraIOS_RegisterNativeSdk(nullptr), LUMORA_IOS_OK);
  EXPECT_FALSE(NativeSdk::IsRegistered());
  EXPECT_THROW(NativeSdk::LoadRewardAd("1"), IOSSdk::NativeSdkMissing);
  // The throwing call did not get as far as Load, so the count stays at 1.
  EXPECT_EQ(Counting::loads, 1);
}

TEST(IosNativeSeamTest, SendMessageFromAnotherThreadIsDeliveredOnTheMainThreadConcurrency) {
  plexa::Engine::BindMainThread();
  auto sink = plexa::CreateObject("Cam")->AddComponent<PayloadSink>();
  // Null pointers are refused.
  EXPECT_EQ(LumoraIOS_SendMessage(nullptr, "OCRewardAdsCallBack", "{}"),
            LUMORA_IOS_INVALID_ARGUMENT);
  EXPECT_EQ(LumoraIOS_SendMessage("Cam", nullptr, "{}"), LUMORA_IOS_INVALID_ARGUMENT);
  EXPECT_EQ(LumoraIOS_SendMessage("Cam", "OCRewardAdsCallBack", nullptr),
            LUMORA_IOS_INVALID_ARGUMENT);
  // The join comes before the check for an empty sink, so that check proves the message waits for
  // a frame and not that the thread was still running.
  std::thread([] {
    EXPECT_EQ(LumoraIOS_SendMessage("Cam", "OCRewardAdsCallBack", "from a thread"), LUMORA_IOS_OK);
  }).join();
  EXPECT_TRUE(sink->received.empty());  // queued until the next frame
  plexa::Engine::Step();
  // The word "reward" is not in the payload sent; it comes from the receiving side.
  EXPECT_EQ(sink->received, Texts{"reward from a thread"});
}

}  // namespace
