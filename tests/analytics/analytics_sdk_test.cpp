// The analytics SDK bridge, the event tracking manager and the activity-call
// service, against the stand-ins in a real VM.
#include <gtest/gtest.h>

#include <lumora/analytics/analytics_sdk.h>
#include <lumora/platform/engine/application.h>
#include <lumora/platform/java/exception.h>
#include <lumora/sdk_tools/reporter_manager.h>
#include <lumora/services/to_android_java_class.h>

#include "java/standins.h"

namespace {

using lumora::testing::Analytics;
using lumora::testing::RecordedCalls;
using lumora::testing::Redacted;
using Lines = std::vector<std::string>;

class AnalyticsTest : public lumora::testing::StandinTest {
 protected:
  // Only the traffic id varies between tests, so it can serve as the mark of which Init took
  // effect. The other seven arguments are fixed, and InitRunsTheBuilderChainOnEachReturnedObject
  // repeats them literally: change both places together.
  static void InitWithTrafficId(const std::string& trafficId) {
    AnalyticsSdk::Init("https://collect.invalid/a", "AfKey0123456789abcdefg", trafficId, "gp",
                       "0123abcdef", "AppId0123456789abc", "EncKey0123456789ab",
                       "DecKey0123456789ab");
  }
};

constexpr const char* kBuilder = "navo.kelmut.tresk.lite.AnalyticsBuilder$Builder";

TEST_F(AnalyticsTest, InitRunsTheBuilderChainOnEachReturnedObject) {
  InstallActivity();
  InitWithTrafficId("1027");
  const std::string b = kBuilder;
  EXPECT_EQ(RecordedCalls(),
            (Lines{
                "new navo.kelmut.tresk.lite.AnalyticsSdk -> navo.kelmut.tresk.lite.AnalyticsSdk#1",
                "new " + b + " -> " + b + "#1",
                b + "#1.setAnalyticsUrl(https://collect.invalid/a) -> " + b + "#2",
                b + "#2.setAppsFlyerKey(" + Redacted("AfKey0123456789abcdefg") + ") -> " + b + "#3",
                b + "#3.setTrafficId(1027) -> " + b + "#4",
                b + "#4.setInstallChannel(gp) -> " + b + "#5",
                b + "#5.setBuglyAppId(0123abcdef) -> " + b + "#6",
                b + "#6.setAppId(AppId0123456789abc) -> " + b + "#7",
                b + "#7.setEncodeKey(" + Redacted("EncKey0123456789ab") + ") -> " + b + "#8",
                b + "#8.setDecodeKey(" + Redacted("DecKey0123456789ab") + ") -> " + b + "#9",
                b + "#9.build() -> navo.kelmut.tresk.lite.AnalyticsBuilder#1",
                "navo.kelmut.tresk.lite.AnalyticsSdk.init(activity#1, "
                "navo.kelmut.tresk.lite.AnalyticsBuilder#1)",
            }));
  // The recorded calls show what was passed. These reads show that the values also came through
  // build and init into the SDK's settings.
  EXPECT_EQ(Analytics().CallStatic<std::optional<std::string>>("setting", "trafficId"), "1027");
  EXPECT_EQ(Analytics().CallStatic<std::optional<std::string>>("setting", "installChannel"), "gp");
}

// The handle is stored only once init has succeeded. A failure therefore leaves the earlier state,
// here no handle, and the Java exception reaches the caller with its class and message.
TEST_F(AnalyticsTest, FailedInitReachesTheCallerAndKeepsTheOldHandle) {
  InstallActivity();
  EXPECT_FALSE(AnalyticsSdk::HasHandle());
  // Arms a single failure: the Init with id "1" throws, the one with id "2" goes through.
  Analytics().CallStatic<void>("failNextInit", "init refused");
  try {
    InitWithTrafficId("1");
    // Without this line a call that returned normally would skip the catch block and go unnoticed.
    FAIL() << "init did not fail";
  } catch (const plexa::java::JavaException& e) {
    EXPECT_EQ(e.ClassName(), "java.lang.IllegalStateException");
    EXPECT_EQ(e.Message(), "init refused");
  }
  EXPECT_FALSE(AnalyticsSdk::HasHandle());
  AnalyticsSdk::SendRealActiveEvent();  // still no handle: no call
  EXPECT_TRUE(RecordedCalls("navo.kelmut.tresk.lite.AnalyticsSdk.sendRealActiveEvent").empty());
  InitWithTrafficId("2");  // the VM stays usable
  EXPECT_TRUE(AnalyticsSdk::HasHandle());
  // The refused attempt is not counted, so two calls to Init give a count of 1.
  EXPECT_EQ(Analytics().CallStatic<std::int32_t>("initCount"), 1);
}

TEST_F(AnalyticsTest, OperationsWithoutAHandleMakeNoCall) {
  AnalyticsSdk::SendRealActiveEvent();
  Reporter::SendRealActiveEvent();
  AnalyticsSdk::SetDebug(true);
  AnalyticsSdk::SetProperty("level", "3");
  Reporter::SetProperty("level", "3");
  // The unfiltered record would also hold constructions, so an empty one proves that none of these
  // calls creates an SDK object on demand. SendEvent differs, as the next test shows.
  EXPECT_TRUE(RecordedCalls().empty());
}

// SendEvent needs neither Init nor an activity: it constructs the SDK object when there is none.
// The single "new" line followed by five calls shows that Reporter and AnalyticsSdk share that
// handle.
TEST_F(AnalyticsTest, SendEventCreatesTheHandleAndLaterCallsUseIt) {
  Reporter::SendEvent("Game", "Ad_Real_Show", "", "", "", "");
  // A missing argument must arrive as Java null and not as an empty string. The record tells them
  // apart: "null" here, nothing between the commas in the call above.
  AnalyticsSdk::SendEvent("Game", std::nullopt, "lab", "val", "x", "e");
  AnalyticsSdk::SetProperty("level", "3");
  AnalyticsSdk::SetDebug(false);
  Reporter::SendRealActiveEvent();
  EXPECT_EQ(RecordedCalls(),
            (Lines{
                "new navo.kelmut.tresk.lite.AnalyticsSdk -> navo.kelmut.tresk.lite.AnalyticsSdk#1",
                "navo.kelmut.tresk.lite.AnalyticsSdk.sendEvent(Game, Ad_Real_Show, , , , )",
                "navo.kelmut.tresk.lite.AnalyticsSdk.sendEvent(Game, null, lab, val, x, e)",
                "navo.kelmut.tresk.lite.AnalyticsSdk.setProperty(level, 3)",
                "navo.kelmut.tresk.lite.AnalyticsSdk.setDebugMode(false)",
                "navo.kelmut.tresk.lite.AnalyticsSdk.sendRealActiveEvent()",
            }));
}

// Init does not reuse an existing handle. The second call constructs another SDK object and runs
// init again, and the settings then hold the later id, "2".
TEST_F(AnalyticsTest, SecondInitReplacesTheHandle) {
  InstallActivity();
  InitWithTrafficId("1");
  InitWithTrafficId("2");
  EXPECT_EQ(lumora::testing::Recorder().CallStatic<std::int32_t>(
                "constructed", "navo.kelmut.tresk.lite.AnalyticsSdk"),
            2);
  EXPECT_EQ(RecordedCalls("navo.kelmut.tresk.lite.AnalyticsSdk.init").size(), 2u);
  EXPECT_EQ(Analytics().CallStatic<std::optional<std::string>>("setting", "trafficId"), "2");
}

TEST_F(AnalyticsTest, ReporterManagerAsksTheActivityOnlyWithATrafficId) {
  InstallActivity();
  auto manager = SdkTools::ReporterManager::Instance();
  // With no traffic id set, InitReporter returns without calling the activity, even though one is
  // installed.
  manager->InitReporter();
  EXPECT_TRUE(RecordedCalls().empty());
  manager->SetBaseData("1027", "");
  manager->InitReporter();
  EXPECT_EQ(RecordedCalls(), Lines{"activity#1.InitAnalyticsSdk(1027)"});
  // The activity initialised the analytics stand-in with that traffic id.
  EXPECT_EQ(Analytics().CallStatic<std::optional<std::string>>("setting", "trafficId"), "1027");
}

// Category is filled when Instance creates the manager and does not follow later renames. The
// first name must therefore be set before Instance is called and the second one after it.
TEST_F(AnalyticsTest, TrackEventFilesUnderTheProductNameTakenAtCreation) {
  plexa::Application::SetProductName("Lumora Demo");
  auto manager = SdkTools::ReporterManager::Instance();
  plexa::Application::SetProductName("Renamed Later");
  EXPECT_EQ(manager->Category, "Lumora Demo");
  // The event is sent under its enumerator's name. TrackEvent takes two strings, and the remaining
  // two sendEvent arguments go out empty, hence four blanks in the expected line.
  manager->TrackEvent(SdkTools::ReporterEventDefine::Ad_Real_Show, "", "");
  EXPECT_EQ(
      RecordedCalls("navo.kelmut.tresk.lite.AnalyticsSdk.sendEvent"),
      Lines{"navo.kelmut.tresk.lite.AnalyticsSdk.sendEvent(Lumora Demo, Ad_Real_Show, , , , )"});
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnalyticsTest, ActivityCallsReadTheActivityAnewAndDoNothingWithoutOne) {
  const std::string trafficId = "7";
  // Without an activity a call is dropped silently, and one with an optional result yields
  // nullopt. Neither throws, so callers cannot tell a skipped void call from one that was made.
  ToAndroidJavaClass::Instance()->CallJavaFunction("InitAnalyticsSdk", trafficId);
  EXPECT_EQ(
      ToAndroidJavaClass::Instance()->CallJavaFunction<std::optional<std::string>>("toString"),
      std::nullopt);
  EXPECT_TRUE(RecordedCalls().empty());
  InstallActivity();
  ToAndroidJavaClass::Instance()->CallJavaFunction("InitAnalyticsSdk", trafficId);
  InstallActivity();  // a new activity replaces the first
  ToAndroidJavaClass::Instance()->CallJavaFunction("InitAnalyticsSdk", trafficId);
  EXPECT_EQ(RecordedCalls(),
            (Lines{"activity#1.InitAnalyticsSdk(7)", "activity#2.InitAnalyticsSdk(7)"}));
  EXPECT_EQ(ToAndroidJavaClass::Instance(), ToAndroidJavaClass::Instance());
}

// An absent method and a wrong argument type both throw in C++. The valid call at the end shows
// that no Java exception is left pending, which would disturb later JNI calls, and its single
// record shows that the failed calls never reached the activity.
TEST_F(AnalyticsTest, MissingActivityMethodSurfacesAsAJavaFailure) {
  InstallActivity();
  const std::string trafficId = "x";
  EXPECT_THROW(ToAndroidJavaClass::Instance()->CallJavaFunction("NoSuchMethod", trafficId),
               std::exception);
  // Declared otherwise: the activity's method takes a String, not an int.
  EXPECT_THROW(ToAndroidJavaClass::Instance()->CallJavaFunction("InitAnalyticsSdk", 7),
               std::exception);
  ToAndroidJavaClass::Instance()->CallJavaFunction("InitAnalyticsSdk", trafficId);
  EXPECT_EQ(RecordedCalls(), Lines{"activity#1.InitAnalyticsSdk(x)"});
}

}  // namespace
