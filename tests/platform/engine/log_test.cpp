#include "platform/engine/log.h"

#include <gtest/gtest.h>

#include <thread>

#include "log_capture.h"
#include "platform/engine/engine.h"

namespace {

using plexa::Log;
using plexa::LogType;

TEST(EngineLog, EachKindRaisesTheEventWithItsType) {
  plexa::testing::LogCapture log;
  Log::Info("调用", "InitializeSDK");
  Log::Warning("careful");
  Log::Error("failed ", std::string("badly"));
  Log::Exception("thrown", "at Frame()");
  ASSERT_EQ(log.Entries().size(), 4u);
  EXPECT_EQ(log.Entries()[0].message, "调用InitializeSDK");
  EXPECT_EQ(log.Entries()[0].type, LogType::Log);
  EXPECT_EQ(log.Entries()[0].stackTrace, "");
  EXPECT_EQ(log.Entries()[1].type, LogType::Warning);
  EXPECT_EQ(log.Entries()[2].message, "failed badly");
  EXPECT_EQ(log.Entries()[2].type, LogType::Error);
  EXPECT_EQ(log.Entries()[3].type, LogType::Exception);
  EXPECT_EQ(log.Entries()[3].stackTrace, "at Frame()");
}

TEST(EngineLog, StdoutMarksAllButPlainEntries) {
  Log::SetSink(&Log::WriteToStdout);
  ::testing::internal::CaptureStdout();
  Log::Info("plain");
  Log::Warning("w");
  Log::Error("e");
  Log::Exception("x");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "plain\n[warning] w\n[error] e\n[exception] x\n");
}

TEST(EngineLog, HandlerThatLogsAgainKeepsTheOuterMessageIntact) {
  plexa::testing::LogCapture log;
  std::vector<std::string> seenAfterNested;
  auto handler = Log::MessageEvent::HandlerType::Of(
      [&](const std::string& message, const std::string&, LogType) {
        if (message == "outer") {
          Log::Info("inner message that is long enough to need its own allocation");
          seenAfterNested.push_back(message);
        }
      });
  Log::messageReceived().Add(handler);
  Log::Info("outer");
  Log::messageReceived().Remove(handler);
  EXPECT_EQ(seenAfterNested, (std::vector<std::string>{"outer"}));
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(EngineLog, EntriesFromOtherThreadsAreRaisedOnTheMainThreadAtTheNextStep) {
  plexa::Engine::BindMainThread();
  plexa::testing::LogCapture log;
  std::thread::id raisedOn;
  auto handler =
      Log::MessageEvent::HandlerType::Of([&](const std::string&, const std::string&, LogType) {
        raisedOn = std::this_thread::get_id();
      });
  Log::messageReceived().Add(handler);
  std::thread([] { Log::Warning("from ", "a worker"); }).join();
  EXPECT_TRUE(log.Entries().empty());
  plexa::Engine::Step();
  Log::messageReceived().Remove(handler);
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].message, "from a worker");
  EXPECT_EQ(log.Entries()[0].type, LogType::Warning);
  EXPECT_EQ(raisedOn, std::this_thread::get_id());
}

}  // namespace
