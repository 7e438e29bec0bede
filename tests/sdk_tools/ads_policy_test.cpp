// Reading the ads manager's policies from the settings: defaults, values in
// range, and values that are ignored with a warning naming them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <lumora/platform/engine/settings.h>
#include <lumora/sdk_tools/ads_policy.h>

#include "log_capture.h"

namespace {

using namespace std::chrono_literals;
using SdkTools::AdsPolicy;

TEST(AdsPolicyTest, NothingSetMeansEveryPolicyIsOffAndNothingIsLogged) {
  // Has to exist before the settings are read, since warnings are logged during the read.
  lumora::testing::LogCapture log;
  const AdsPolicy policy = AdsPolicy::FromSettings();
  EXPECT_FALSE(policy.retry.Enabled());
  EXPECT_FALSE(policy.rewardedPreload);
  EXPECT_EQ(policy.interstitialMinInterval, 0s);
  // This policy is an optional: empty means no cap, which differs from a cap of 0.
  EXPECT_FALSE(policy.interstitialMaxPerSession);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(AdsPolicyTest, ValuesInRangeAreTaken) {
  lumora::testing::LogCapture log;
  plexa::Settings::Set(AdsPolicy::kRetryMaxAttempts, "4");
  plexa::Settings::Set(AdsPolicy::kRetryBaseDelayMs, "250");
  plexa::Settings::Set(AdsPolicy::kRetryMaxDelayMs, "8000");
  plexa::Settings::Set(AdsPolicy::kRewardedPreload, "true");
  // The largest accepted interval, 365 days of 86400 seconds. The bound is inclusive: one second
  // more is refused in the next test.
  plexa::Settings::Set(AdsPolicy::kInterstitialMinIntervalSeconds, "31536000");
  // Zero is a real value here and must come back as a cap of 0, not as an unset policy.
  plexa::Settings::Set(AdsPolicy::kInterstitialMaxPerSession, "0");
  const AdsPolicy policy = AdsPolicy::FromSettings();
  EXPECT_EQ(policy.retry.maxAttempts, 4);
  EXPECT_EQ(policy.retry.baseDelay, 250ms);
  EXPECT_EQ(policy.retry.maxDelay, 8000ms);
  EXPECT_TRUE(policy.rewardedPreload);
  EXPECT_EQ(policy.interstitialMinInterval, 31536000s);
  EXPECT_EQ(policy.interstitialMaxPerSession, 0);
  EXPECT_TRUE(log.Lines().empty());
}

// Feeds in one bad value at a time and checks that the policy falls back to its defaults with a
// single warning.
TEST(AdsPolicyTest, UnusableValuesAreIgnoredWithAWarning) {
  struct Case {
    const char* key;
    const char* value;
    // The phrase the warning puts after "must be"; it states the allowed range and so differs
    // between settings.
    const char* expected;
  };
  // Numbers must match as a whole: "3x" is not read as 3, and " 2" fails for its leading space.
  // 99999999999 has only digits but does not fit a 32-bit integer, and it gets the same warning as
  // a negative number.
  const Case cases[] = {
      {AdsPolicy::kRetryMaxAttempts, "-1", "a whole number of at least 0"},
      {AdsPolicy::kRetryMaxAttempts, "3x", "a whole number of at least 0"},
      {AdsPolicy::kRetryMaxAttempts, "99999999999", "a whole number of at least 0"},
      {AdsPolicy::kRetryBaseDelayMs, "0", "a whole number of at least 1"},
      {AdsPolicy::kRetryMaxDelayMs, "", "a whole number of at least 1"},
      {AdsPolicy::kRewardedPreload, "yes", "true or false"},
      {AdsPolicy::kInterstitialMinIntervalSeconds, "31536001", "a whole number from 0 to 31536000"},
      {AdsPolicy::kInterstitialMaxPerSession, " 2", "a whole number of at least 0"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so the count of one entry below covers this case alone.
    lumora::testing::LogCapture log;
    plexa::Settings::Set(c.key, c.value);
    const AdsPolicy policy = AdsPolicy::FromSettings();
    // Erased before the checks, because a failing ASSERT leaves the test at once and would
    // otherwise leave the bad value set. It also keeps each case to one bad setting.
    plexa::Settings::Erase(c.key);
    const AdsPolicy defaults;
    // All six fields are compared, not just the one under test, so a bad value may not disturb its
    // neighbours.
    EXPECT_EQ(policy.retry.maxAttempts, defaults.retry.maxAttempts) << c.key << "=" << c.value;
    EXPECT_EQ(policy.retry.baseDelay, defaults.retry.baseDelay) << c.key << "=" << c.value;
    EXPECT_EQ(policy.retry.maxDelay, defaults.retry.maxDelay) << c.key << "=" << c.value;
    EXPECT_EQ(policy.rewardedPreload, defaults.rewardedPreload) << c.key << "=" << c.value;
    EXPECT_EQ(policy.interstitialMinInterval, defaults.interstitialMinInterval) << c.key;
    EXPECT_EQ(policy.interstitialMaxPerSession, defaults.interstitialMaxPerSession) << c.key;
    ASSERT_EQ(log.Entries().size(), 1u) << c.key << "=" << c.value;
    EXPECT_EQ(log.Entries()[0].type, plexa::LogType::Warning);
    EXPECT_EQ(log.Entries()[0].message, std::string("AdsManager: the setting \"") + c.key +
                                            "\" must be " + c.expected + ", not \"" + c.value +
                                            "\"; it is ignored");
  }
}

}  // namespace
