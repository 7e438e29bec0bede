// The native SDK contract against an SDK that lacks one method and declares
// another otherwise (tests/android/java, first on the class path): the
// Android road's start reports both in one error, before any call.
#include <gtest/gtest.h>

#include <string>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/android/native_sdk_contract.h>
#include <lumora/platform/java/exception.h>

#include "java/standins.h"

namespace {

using lumora::testing::RecordedCalls;

class ContractMismatchTest : public lumora::testing::StandinTest {
 protected:
  static void SetUpTestSuite() { lumora::testing::EnsureJavaVm(LUMORA_CONTRACT_MISMATCH_JAR); }
};

const std::string kExpected =
    "the native ad SDK lacks 2 of 12 methods, or declares them otherwise: "
    "static navo.android.LumoraSDKPlexa.isRewardAdReady(Ljava/lang/String;)Z, "
    "static navo.android.LumoraSDKPlexa.showInterstitialAd(Ljava/lang/String;)V";

TEST_F(ContractMismatchTest, ResolvingNamesEachMethodWithItsExpectedSignature) {
  try {
    AndroidSdk::Contract::Resolve();
    ADD_FAILURE() << "the contract resolved";
  } catch (const plexa::java::Error& e) {
    EXPECT_EQ(std::string(e.what()), kExpected);
  }
}

TEST_F(ContractMismatchTest, TheAndroidRoadFailsAtItsStartBeforeAnyCall) {
  InstallActivity();
  try {
    LMAds::InitializeSDK("Main Camera", "3234", "0123456789abcdef0123456789abcdef");
    ADD_FAILURE() << "the SDK started";
  } catch (const plexa::java::Error& e) {
    EXPECT_EQ(std::string(e.what()), kExpected);
  }
  EXPECT_TRUE(RecordedCalls().empty());
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"调用InitializeSDK", "调用init LumoraSdk"}));
}

}  // namespace
