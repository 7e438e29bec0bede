// The host-side frame loops: how long they run and what they do with
// durations too long for the clock.
#include <gtest/gtest.h>

#include <chrono>

#include <lumora/platform/engine/engine.h>

namespace {

using namespace std::chrono_literals;
using plexa::Engine;
using plexa::Time;

// Both timeouts overflow a signed 64-bit count of nanoseconds, and the second still fits one of
// microseconds. A sum that wrapped would put the deadline in the past and end the wait before the
// third check.
TEST(FrameLoop, RunUntilWithATimeoutTooLongForTheClockWaitsForItsCondition) {
  for (const auto timeout : {std::chrono::milliseconds::max(), 9'223'372'036'854'775ms}) {
    int checks = 0;
    EXPECT_TRUE(Engine::RunUntil([&] { return ++checks == 3; }, timeout)) << timeout.count();
    EXPECT_EQ(checks, 3);
  }
}

TEST(FrameLoop, RunUntilGivesUpAfterItsTimeout) {
  int checks = 0;
  const auto start = Time::Clock::now();
  // The counter goes up and is never negative, so this condition cannot hold and the timeout alone
  // ends the wait.
  EXPECT_FALSE(Engine::RunUntil([&] { return ++checks < 0; }, 5ms));
  EXPECT_GE(Time::Clock::now() - start, 5ms);
  checks = 0;
  EXPECT_FALSE(Engine::RunUntil([&] { return ++checks < 0; }, std::chrono::milliseconds::min()));
  // Even the most negative timeout evaluates the condition once before giving up.
  EXPECT_EQ(checks, 1);
}

TEST(FrameLoop, LaterSaturatesAtTheClocksEndAndTreatsNegativeDelaysAsNone) {
  const auto now = Time::Clock::now();
  const auto end = Time::Clock::time_point::max();
  EXPECT_EQ(Time::Later(now, 250ms), now + 250ms);
  EXPECT_EQ(Time::Later(now, 0ms), now);
  EXPECT_EQ(Time::Later(now, -5ms), now);
  EXPECT_EQ(Time::Later(now, std::chrono::milliseconds::min()), now);
  EXPECT_EQ(Time::Later(now, std::chrono::milliseconds::max()), end);
  // Adding 1 ms lands exactly on the last time point, and adding 2 ms would pass it by 1 ms, so
  // both sides of the limit are covered.
  EXPECT_EQ(Time::Later(end - 1ms, 1ms), end);
  EXPECT_EQ(Time::Later(end - 1ms, 2ms), end);
}

TEST(FrameLoop, RunFramesForRunsForAboutItsDuration) {
  const auto start = Time::Clock::now();
  Engine::RunFramesFor(20ms);
  EXPECT_GE(Time::Clock::now() - start, 20ms);
  const auto again = Time::Clock::now();
  Engine::RunFramesFor(std::chrono::milliseconds::min());  // one frame, no overflow
  EXPECT_LT(Time::Clock::now() - again, 1s);
}

}  // namespace
