// A build without the Android road (the ios configuration): the plugin
// takes the iOS road from its first call, and asking for Android is an error
// that names the configuration instead of a call into a missing Java side.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <lumora/ads_api/lm_ads.h>

TEST(IosOnlyBuild, TheRoadIsIosFromTheStartAndAndroidIsRefused) {
  EXPECT_EQ(lumora::SelectedAdPlatform(), lumora::AdPlatform::iOS);
  try {
    lumora::SelectAdPlatform(lumora::AdPlatform::Android);
    FAIL() << "choosing Android was accepted";
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()), "this build has no Android road (it was configured for ios)");
  }
  EXPECT_NO_THROW(lumora::SelectAdPlatform(lumora::AdPlatform::iOS));
  EXPECT_EQ(lumora::SelectedAdPlatform(), lumora::AdPlatform::iOS);
}
