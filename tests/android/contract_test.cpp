// The native SDK contract resolved as a whole against the stand-in SDK, and
// the device's activity type that its signatures name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/android/native_sdk_contract.h>
#include <lumora/platform/java/exception.h>

#include "java/standins.h"

namespace {

namespace contract = AndroidSdk::Contract;
using lumora::testing::RecordedCalls;

class ContractTest : public lumora::testing::StandinTest {};

// What a departing SDK gets is contract_mismatch_test's.
TEST_F(ContractTest, TheStandInsDeclareEveryMethodOfTheContract) {
  EXPECT_NO_THROW(contract::Resolve());
  // Resolving makes no call: the SDK hears nothing.
  EXPECT_TRUE(RecordedCalls().empty());
}

TEST_F(ContractTest, TheHostActivityIsAnActivityAsOnADevice) {
  // Must come before the start, which passes the host's activity to setPlexaActivity.
  InstallActivity();
  LMAds::InitializeSDK("Main Camera", "3234", "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(
      RecordedCalls("navo.android.base.ComponentHolder.setPlexaActivity"),
      std::vector<std::string>{"navo.android.base.ComponentHolder.setPlexaActivity(activity#1)"});
}

TEST_F(ContractTest, AnActivityOfAnotherClassIsRefusedBeforeItReachesTheSdk) {
  // Replaces the host's activity with a plain java.lang.Object, which is not an
  // android.app.Activity.
  plexa::java::Class::ForName("plexa.test.Calls")
      .CallStatic<void>("setActivity", plexa::java::Object::New("java.lang.Object"));
  try {
    LMAds::InitializeSDK("Main Camera", "3234", "0123456789abcdef0123456789abcdef");
    ADD_FAILURE() << "the SDK started";
  } catch (const plexa::java::Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "an object of another class where android.app.Activity is declared");
  }
  // The argument is checked before the Java call is made, so setPlexaActivity is not recorded, and
  // the error ends the start before initSdk.
  EXPECT_TRUE(RecordedCalls("navo.android.base.ComponentHolder.setPlexaActivity").empty());
  EXPECT_TRUE(RecordedCalls("navo.android.LumoraSDKPlexa.initSdk").empty());
}

}  // namespace
