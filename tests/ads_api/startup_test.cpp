// SDK start-up and the Android toolbox, against the stand-in SDK in a real VM.
#include <gtest/gtest.h>

#include <lumora/ads_api/lm_ads.h>
#include <lumora/android/utils.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/method.h>

#include "java/standins.h"

namespace {

using AndroidSdk::Utils::Utils;
using lumora::testing::RecordedCalls;
using lumora::testing::Redacted;
using Lines = std::vector<std::string>;

class StartupTest : public lumora::testing::StandinTest {};

const std::string kKey = "0123456789abcdef0123456789abcdef";

TEST_F(StartupTest, InitializeSdkMakesTheJavaSequenceInOrder) {
  InstallActivity();
  EXPECT_TRUE(LMAds::InitializeSDK("Main Camera", "3234", kKey));
  EXPECT_EQ(log.Lines(), (Lines{"调用InitializeSDK", "调用init LumoraSdk"}));
  // With no filter the whole record is compared, so an extra or reordered call fails as well. The
  // holder must have its flag and activity before initSdk runs.
  EXPECT_EQ(RecordedCalls(),
            (Lines{
                "new navo.android.LumoraSDKPlexa -> navo.android.LumoraSDKPlexa#1",
                "new navo.android.base.ComponentHolder -> navo.android.base.ComponentHolder#1",
                "navo.android.base.ComponentHolder.setPlexa(true)",
                "navo.android.base.ComponentHolder.setPlexaActivity(activity#1)",
                "navo.android.LumoraSDKPlexa.initSdk(Main Camera, activity#1, 3234, " +
                    Redacted(kKey) + ")",
            }));
}

TEST_F(StartupTest, EachInitializeRepeatsTheWholeSequence) {
  InstallActivity();
  LMAds::InitializeSDK("AdsObject", "10327", kKey);
  LMAds::InitializeSDK("AdsObject", "10327", kKey);
  const auto recorder = lumora::testing::Recorder();
  // Two starts construct two objects of each class, so nothing is cached between calls.
  EXPECT_EQ(recorder.CallStatic<std::int32_t>("constructed", "navo.android.LumoraSDKPlexa"), 2);
  EXPECT_EQ(recorder.CallStatic<std::int32_t>("constructed", "navo.android.base.ComponentHolder"),
            2);
  EXPECT_EQ(RecordedCalls("navo.android.LumoraSDKPlexa.initSdk").size(), 2u);
}

TEST_F(StartupTest, WithoutAnActivityTheSdkReceivesNullForBothUses) {
  // InstallActivity is left out on purpose: start-up still runs to its end and passes null to both
  // the holder and initSdk.
  LMAds::InitializeSDK("Main Camera", "3234", kKey);
  EXPECT_EQ(RecordedCalls("navo.android.base.ComponentHolder.setPlexaActivity"),
            Lines{"navo.android.base.ComponentHolder.setPlexaActivity(null)"});
  EXPECT_EQ(RecordedCalls("navo.android.LumoraSDKPlexa.initSdk"),
            Lines{"navo.android.LumoraSDKPlexa.initSdk(Main Camera, null, 3234, " + Redacted(kKey) +
                  ")"});
  // The activity is looked up on each call. A null remembered from the start above would make the
  // check after InstallActivity fail.
  EXPECT_TRUE(Utils::GetPlexaObject().IsNull());
  InstallActivity();
  EXPECT_FALSE(Utils::GetPlexaObject().IsNull());
}

TEST_F(StartupTest, ConversionDataGoesThroughANewSdkObject) {
  LMAds::SetAppsFlyerConversionData("");
  LMAds::SetAppsFlyerConversionData("{\"af_status\":\"Organic\"}");
  EXPECT_EQ(log.Lines(),
            (Lines{"调用SetAppsFlyerConversionData",
                   "load method SetAppsFlyerConversionData:", "调用SetAppsFlyerConversionData",
                   "load method SetAppsFlyerConversionData:{\"af_status\":\"Organic\"}"}));
  // The dot at the end of the filter leaves out the constructor entries, where a space or "#"
  // follows the class name. They are counted separately below.
  EXPECT_EQ(
      RecordedCalls("navo.android.LumoraSDKPlexa."),
      (Lines{
          "navo.android.LumoraSDKPlexa.setAppsFlyerConversionData()",
          "navo.android.LumoraSDKPlexa.setAppsFlyerConversionData({\"af_status\":\"Organic\"})"}));
  EXPECT_EQ(lumora::testing::Recorder().CallStatic<std::int32_t>("constructed",
                                                                 "navo.android.LumoraSDKPlexa"),
            2);
}

TEST_F(StartupTest, DicToMapBuildsAHashMapOfTheEntries) {
  // No map stays no map, while an empty map becomes a real HashMap of size 0.
  EXPECT_EQ(Utils::dicToMap(std::nullopt), std::nullopt);
  const auto empty = Utils::dicToMap(std::map<std::string, std::string>{});
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->GetClass().Name(), "java.util.HashMap");
  EXPECT_EQ(empty->Call<std::int32_t>("size"), 0);
  const auto filled =
      Utils::dicToMap(std::map<std::string, std::string>{{"af_status", "Organic"}, {"键", "值"}});
  ASSERT_TRUE(filled.has_value());
  EXPECT_EQ(filled->Call<std::int32_t>("size"), 2);
  // Java erases generics, so get is looked up as taking and returning Object, and the value is
  // read back through toString. The non-ASCII pair also checks the text conversion in both
  // directions.
  const plexa::java::Method<plexa::java::Object(plexa::java::Object)> get(filled->GetClass(),
                                                                          "get");
  EXPECT_EQ(get(*filled, "键").Call<std::optional<std::string>>("toString"), "值");
}

TEST_F(StartupTest, ClassNameTableHoldsTheFifteenNames) {
  EXPECT_EQ(Utils::plexa_class, "plexa.engine.PlexaPlayer");
  EXPECT_EQ(Utils::quendaH_class, "navo.android.LumoraSDKPlexa");
  EXPECT_EQ(Utils::quenda_holder, "navo.android.base.ComponentHolder");
  EXPECT_EQ(Utils::analytics_builder_class, "navo.kelmut.tresk.lite.AnalyticsBuilder$Builder");
  EXPECT_EQ(Utils::banner_listener_class, "navo.android.base.BannerAdListener");
  // Every class the table names resolves in the stand-ins, but the provider
  // interface, which lives outside the SDK's main package.
  for (const std::string* name :
       {&Utils::plexa_class, &Utils::analytics_class, &Utils::analytics_builder_class,
        &Utils::quendaH_class, &Utils::quenda_class, &Utils::quenda_builder_class,
        &Utils::quenda_holder, &Utils::quenda_reward_class, &Utils::quenda_reward_load_listener,
        &Utils::quenda_reward_show_listener, &Utils::interstitial_class,
        &Utils::inter_listener_class, &Utils::banner_class, &Utils::banner_listener_class}) {
    // The loop covers fourteen names and the check after it the fifteenth. The streamed name tells
    // which one failed to resolve.
    EXPECT_NO_THROW(plexa::java::Class::ForName(*name)) << *name;
  }
  // Searching backwards from position 0 can match only at the start, so a result of 0 would mean
  // the name has this prefix.
  EXPECT_NE(Utils::quenda_analytics_provide.rfind("navo.android.", 0), 0u);
}

}  // namespace
