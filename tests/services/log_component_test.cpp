/*
 * Checks the console component that turns log messages into formatted text entries. Messages reach
 * it through Log::messageReceived, to which it is subscribed while enabled and alive. Its first
 * engine step makes its object persistent, so tests about scene loads have to step the engine
 * first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <regex>

#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/services/get_or_add_component.h>
#include <lumora/services/log_component.h>

namespace {

using plexa::Log;

std::shared_ptr<LogComponent> MakeConsole() {
  // Removes the sink only; the console still receives messages, since it does not depend on one.
  Log::SetSink(nullptr);
  return GetOrAddComponent<LogComponent>(plexa::CreateObject("Main Camera"));
}

TEST(LogComponent, FormatsEntriesWithUtcTimeTagMessageAndStackTrace) {
  // 2026-12-23 03:04:05 UTC
  const auto t = std::chrono::system_clock::from_time_t(1797995045);
  // Without a stack trace the entry still ends with the line break after the message. A trace is
  // appended unchanged, keeping its own plain \n.
  EXPECT_EQ(LogComponent::FormatEntry(t, "调用InitializeSDK", ""),
            "[2026-12-23 03:04:05Z][tag]\r\n调用InitializeSDK\r\n");
  EXPECT_EQ(LogComponent::FormatEntry(t, "boom", "at A()\nat B()"),
            "[2026-12-23 03:04:05Z][tag]\r\nboom\r\nat A()\nat B()");
}

TEST(LogComponent, CollectsEveryKindAsTheSameFormWithTheCurrentUtcTime) {
  auto console = MakeConsole();
  const auto before = std::time(nullptr);
  Log::Info("plain");
  Log::Warning("warn");
  Log::Error("err");
  Log::Exception("exc", "trace");
  ASSERT_EQ(console->Logs().size(), 4u);
  // Groups 1 to 6 are the time stamp, 7 the message and 8 the trace. A dot does not match a line
  // break, so each of the last two must fit on one line.
  const std::regex form(
      R"(\[(\d{4})-(\d\d)-(\d\d) (\d\d):(\d\d):(\d\d)Z\]\[tag\]\r\n(.*)\r\n(.*))");
  const char* messages[] = {"plain", "warn", "err", "exc"};
  for (std::size_t i = 0; i < 4; ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(console->Logs()[i], m, form)) << console->Logs()[i];
    EXPECT_EQ(m[7], messages[i]);
    std::tm utc{};
    // std::tm counts years from 1900 and months from 0, so 2026-12 becomes 126 and 11.
    utc.tm_year = std::stoi(m[1]) - 1900;
    utc.tm_mon = std::stoi(m[2]) - 1;
    utc.tm_mday = std::stoi(m[3]);
    utc.tm_hour = std::stoi(m[4]);
    utc.tm_min = std::stoi(m[5]);
    utc.tm_sec = std::stoi(m[6]);
    // timegm reads the fields as UTC, so a stamp in a local time one hour away would be off by
    // 3600 seconds. The 5 seconds allow for a slow run.
    EXPECT_LE(std::abs(timegm(&utc) - before), 5) << "time stamp is not UTC";
  }
  EXPECT_EQ(console->Logs()[3].substr(console->Logs()[3].size() - 5), "trace");
}

TEST(LogComponent, ReEnablingLeavesExactlyOneSubscription) {
  auto console = MakeConsole();
  console->SetEnabled(false);
  Log::Info("lost while disabled");
  console->SetEnabled(true);
  // A second off and on cycle: a subscription left behind by either would store "once" more than
  // once.
  console->SetEnabled(false);
  console->SetEnabled(true);
  Log::Info("once");
  ASSERT_EQ(console->Logs().size(), 1u);
  EXPECT_NE(console->Logs()[0].find("\r\nonce\r\n"), std::string::npos);
}

TEST(LogComponent, StartMarksItsObjectToSurviveSceneLoads) {
  auto console = MakeConsole();
  EXPECT_FALSE(console->gameObject()->IsPersistent());
  // Persistence is set in the start step and not on creation, so without this step the scene load
  // would remove the console.
  plexa::Engine::Step();
  plexa::LoadScene();
  EXPECT_TRUE(console->IsAlive());
  Log::Info("after load");
  EXPECT_EQ(console->Logs().size(), 1u);
}

TEST(LogComponent, StartsHiddenWithTheScrollAt180) {
  auto console = MakeConsole();
  EXPECT_FALSE(console->IsShown());
  EXPECT_EQ(console->Scroll(), (std::pair<float, float>{0.0f, 180.0f}));
  EXPECT_TRUE(console->Logs().empty());
}

TEST(LogComponent, DestroyedConsoleStopsCollecting) {
  auto console = MakeConsole();
  plexa::Destroy(console->gameObject());
  Log::Info("nobody listens");
  // The shared pointer keeps the destroyed component readable, so its empty list can still be
  // checked.
  EXPECT_TRUE(console->Logs().empty());
  EXPECT_TRUE(Log::messageReceived().Empty());
}

}  // namespace
