// The back-off of failed loads: delays, their cap, the jitter's bounds, the
// attempt cap, the reset on success and which scheduled retry still counts.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include <lumora/sdk_tools/load_retry.h>

namespace {

using namespace std::chrono_literals;
using SdkTools::AdsPolicy;
using SdkTools::LoadRetry;

AdsPolicy::Retry Policy(std::int32_t attempts, std::chrono::milliseconds base,
                        std::chrono::milliseconds max) {
  AdsPolicy::Retry policy;
  policy.maxAttempts = attempts;
  policy.baseDelay = base;
  policy.maxDelay = max;
  return policy;
}

LoadRetry Exact(AdsPolicy::Retry policy) {
  LoadRetry retry(policy);
  retry.SetJitter([](std::chrono::milliseconds) { return 0ms; });
  return retry;
}

TEST(LoadRetryTest, DelaysDoubleUpToTheCapAndAttemptsStopAtTheMaximum) {
  LoadRetry retry = Exact(Policy(6, 1000ms, 5000ms));
  const std::vector<std::chrono::milliseconds> expected{1000ms, 2000ms, 4000ms,
                                                        5000ms, 5000ms, 5000ms};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto attempt = retry.Failed("60300");
    ASSERT_TRUE(attempt) << "failure " << i + 1;
    EXPECT_EQ(attempt->number, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(attempt->delay, expected[i]) << "attempt " << i + 1;
  }
  EXPECT_FALSE(retry.Failed("60300"));
  // Once the retries are used up nothing is scheduled: the next failure comes
  // from a load the game asked for itself, and begins a new series.
  const auto again = retry.Failed("60300");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->number, 1);
  EXPECT_EQ(again->delay, 1000ms);
}

TEST(LoadRetryTest, NominalDelayNeverOverflows) {
  const auto huge = std::chrono::milliseconds::max();
  EXPECT_EQ(Policy(1000, 1ms, huge).NominalDelay(1000), huge);
  EXPECT_EQ(Policy(1000, 3ms, huge / 2 + 1ms).NominalDelay(999), huge / 2 + 1ms);
  // A base above the cap is held to the cap from the first retry.
  EXPECT_EQ(Policy(3, 9000ms, 5000ms).NominalDelay(1), 5000ms);
}

TEST(LoadRetryTest, JitterTakesOffAtMostATenth) {
  LoadRetry random(Policy(1, 1000ms, 1000ms));
  for (int i = 0; i < 200; ++i) {
    const auto attempt = random.Failed("slot" + std::to_string(i));
    ASSERT_TRUE(attempt);
    EXPECT_GE(attempt->delay, 900ms);
    EXPECT_LE(attempt->delay, 1000ms);
  }
  // A jitter out of bounds is held to them.
  LoadRetry wild(Policy(2, 1000ms, 1000ms));
  wild.SetJitter([](std::chrono::milliseconds) { return 5000ms; });
  EXPECT_EQ(wild.Failed("60300")->delay, 900ms);
  wild.SetJitter([](std::chrono::milliseconds) { return -5000ms; });
  EXPECT_EQ(wild.Failed("60300")->delay, 1000ms);
}

TEST(LoadRetryTest, SuccessResetsOnlyItsSlot) {
  LoadRetry retry = Exact(Policy(2, 100ms, 1000ms));
  ASSERT_TRUE(retry.Failed("a"));
  ASSERT_TRUE(retry.Failed("a"));
  ASSERT_TRUE(retry.Failed("b"));
  EXPECT_FALSE(retry.Failed("a"));
  retry.Succeeded("a");
  const auto again = retry.Failed("a");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->number, 1);
  EXPECT_EQ(again->delay, 100ms);
  EXPECT_EQ(retry.Failed("b")->number, 2);
}

TEST(LoadRetryTest, OnlyTheNewestRetryOfASlotIsCurrent) {
  LoadRetry retry = Exact(Policy(3, 100ms, 1000ms));
  const auto first = retry.Failed("a");
  const auto other = retry.Failed("b");
  EXPECT_TRUE(retry.Current("a", first->ticket));
  const auto second = retry.Failed("a");
  EXPECT_FALSE(retry.Current("a", first->ticket));
  EXPECT_TRUE(retry.Current("a", second->ticket));
  // A failure past the cap schedules nothing and leaves nothing current.
  const auto third = retry.Failed("a");
  ASSERT_TRUE(third);
  EXPECT_FALSE(retry.Failed("a"));
  EXPECT_FALSE(retry.Current("a", third->ticket));
  retry.Succeeded("b");
  EXPECT_FALSE(retry.Current("b", other->ticket));
}

TEST(LoadRetryTest, OffByDefault) {
  LoadRetry retry;
  EXPECT_FALSE(retry.Enabled());
  EXPECT_FALSE(retry.Failed("60300"));
}

}  // namespace
