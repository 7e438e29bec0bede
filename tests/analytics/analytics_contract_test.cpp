// The native analytics SDK's contract against an SDK that lacks one method
// and declares another otherwise (tests/analytics/java, first on the class
// path): the bridge's first call reports both in one error and reaches
// nothing of the SDK, and so does every later one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <lumora/analytics/analytics_sdk.h>
#include <lumora/platform/java/exception.h>

#include "java/standins.h"

namespace {

using lumora::testing::RecordedCalls;

class AnalyticsContractTest : public lumora::testing::StandinTest {
 protected:
  static void SetUpTestSuite() { lumora::testing::EnsureJavaVm(LUMORA_ANALYTICS_MISMATCH_JAR); }
};

const std::string kExpected =
    "the native analytics SDK lacks 2 of 14 methods, or declares them otherwise: "
    "static navo.kelmut.tresk.lite.AnalyticsSdk.sendEvent(Ljava/lang/String;Ljava/lang/String;"
    "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V, "
    "static navo.kelmut.tresk.lite.AnalyticsSdk.setDebugMode(Z)V";

TEST_F(AnalyticsContractTest, TheFirstCallNamesEveryMethodTheSdkLacksBeforeAnyCall) {
  InstallActivity();
  const std::function<void()> calls[] = {
      [] { AnalyticsSdk::SendEvent("c", "a", "l", "v", "", ""); },
      [] { AnalyticsSdk::Init("u", "k", "1", "gp", "b", "a", "e", "d"); },
  };
  for (const auto& call : calls) {
    try {
      call();
      ADD_FAILURE() << "the analytics SDK was reached";
    } catch (const plexa::java::Error& e) {
      EXPECT_EQ(std::string(e.what()), kExpected);
    }
  }
  EXPECT_FALSE(AnalyticsSdk::HasHandle());
  EXPECT_TRUE(RecordedCalls().empty());
}

}  // namespace
