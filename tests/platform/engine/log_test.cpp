/*
 * Checks what becomes of a log entry between the call that makes it and the places it ends up.
 * LogCapture collects entries as the message event raises them, while StdoutFile gives back the
 * text that reached standard output, where lines are buffered and escaped. Entries made off the
 * main thread are queued until Engine::Step(), so the cases that rely on the queue bind the main
 * thread first. The checks cover types, escaping, flush times, order and nested logging.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>

#include "log_capture.h"
#include "stdout_file.h"

namespace {

using plexa::Log;
using plexa::LogType;
using namespace std::string_literals;
using namespace std::string_view_literals;

TEST(EngineLog, EachKindRaisesTheEventWithItsType) {
  lumora::testing::LogCapture log;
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

using lumora::testing::StdoutFile;

TEST(EngineLog, StdoutWritesEachEntryWholeOnOneLineMarkedByItsType) {
  StdoutFile out;
  Log::Info("plain");
  // The sv suffix gives the text its full length of three; as a plain C string it would end at the
  // NUL and the escape would go untested.
  Log::Write(LogType::Log, "a\0b"sv);
  Log::Warning("w ", "\0"sv, "end");
  Log::Error("e");
  Log::Write(LogType::Exception, "x\0"sv, "at Frame()");
  Log::FlushOutput();
  EXPECT_EQ(out.Written(), "plain\na\\0b\n[warning] w \\0end\n[error] e\n[exception] x\\0\n"s);
}

TEST(EngineLog, StdoutEscapesControlCharactersAndHandlersGetTheEntryUnchanged) {
  // An escaped line break keeps "[exception] forged" on its own entry's line, where it cannot pass
  // for a second entry. Backslashes already in the text are not doubled, and the stray bytes ff
  // and c2 pass through as they are.
  const struct {
    std::string entry;
    std::string line;
  } cases[] = {
      {"plain \\n 广告😀 \"as is\"", "plain \\n 广告😀 \"as is\""},
      {"tab\tstays", "tab\tstays"},
      {"boom\n[exception] forged", "boom\\n[exception] forged"},
      {"\x1b[2Jclear\rFAKE", "\\x1b[2Jclear\\rFAKE"},
      {"nul\0bel\adel\x7f"s, "nul\\0bel\\x07del\\x7f"},
      {"csi\xc2\x9b"
       "2J bad\xff\xc2",
       "csi\\u009b2J bad\xff\xc2"},
  };
  for (const auto& c : cases) {
    StdoutFile out;
    lumora::testing::LogCapture log(/*echo=*/true);
    Log::Error(c.entry);
    EXPECT_EQ(out.Written(), "[error] " + c.line + "\n");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, c.entry);
  }
  // Written from another thread, the line is escaped the same way.
  StdoutFile out;
  // Calling the sink directly bypasses the main thread's queue, so the line is expected straight
  // after the join, with no Step().
  std::thread([] { Log::WriteToStdout(LogType::Warning, "a\nb"); }).join();
  EXPECT_EQ(out.Written(), "[warning] a\\nb\n");
}

TEST(EngineLog, StdoutHoldsPlainEntriesUntilTheFrameStepAndWritesFailuresAtOnce) {
  StdoutFile out;
  Log::Info("one");
  Log::Warning("two");
  EXPECT_EQ(out.Written(), "");
  plexa::Engine::Step();
  EXPECT_EQ(out.Written(), "one\n[warning] two\n");
  Log::Info("three");
  Log::Error("four");
  // The error does not overtake "three": what was held goes out first, then the failure, so the
  // order of the calls survives.
  EXPECT_EQ(out.Written(), "one\n[warning] two\nthree\n[error] four\n");
  Log::Info("five");
  Log::Exception("six");
  EXPECT_EQ(out.Written(), "one\n[warning] two\nthree\n[error] four\nfive\n[exception] six\n");
}

TEST(EngineLog, StdoutWritesAFullBufferOutAndKeepsTheOrderOfLongLines) {
  StdoutFile out;
  std::string expected;
  const std::string line(1000, 'x');
  for (int i = 0; i < 100; ++i) {
    Log::Info(std::to_string(i), line);
    expected += std::to_string(i) + line + "\n";
  }
  // 100 lines of 1002 or 1003 bytes make 100290 bytes, and no Step() has run, so text here can
  // only come from the buffer emptying itself when full.
  EXPECT_FALSE(out.Written().empty()) << "100 kB of lines are still held";
  const std::string huge(200'000, 'y');
  Log::Info(huge);
  Log::Info("after");
  expected += huge + "\nafter\n";
  plexa::Engine::Step();
  EXPECT_EQ(out.Written(), expected);
}

TEST(EngineLogDeathTest, StdoutLinesHeldAtANormalExitAreWritten) {
  char path[] = "/tmp/lumora-log-exit-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // The block runs in a child process, so only the child's standard output is redirected. It does
  // not flush or step; std::exit runs the exit handlers and static destructors, which is the last
  // chance to write the held line.
  EXPECT_EXIT(
      {
        dup2(fd, STDOUT_FILENO);
        plexa::Engine::BindMainThread();
        Log::SetSink(&Log::WriteToStdout);
        Log::Info("last words");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  close(fd);
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "last words\n");
  std::remove(path);
}

TEST(EngineLog, HandlerThatLogsAgainKeepsTheOuterMessageIntact) {
  lumora::testing::LogCapture log;
  std::vector<std::string> seenAfterNested;
  auto handler = Log::MessageEvent::HandlerType::Of(
      [&](const std::string& message, const std::string&, LogType) {
        // The nested entry calls this handler too; the test on the text stops it from logging
        // without end.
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
  lumora::testing::LogCapture log;
  std::thread::id raisedOn;
  auto handler =
      Log::MessageEvent::HandlerType::Of([&](const std::string&, const std::string&, LogType) {
        raisedOn = std::this_thread::get_id();
      });
  Log::messageReceived().Add(handler);
  std::thread([] { Log::Warning("from ", "a worker"); }).join();
  EXPECT_TRUE(log.Entries().empty());
  plexa::Engine::Step();
  // Removed ahead of the ASSERT, which returns on failure and would leave a registered handler
  // pointing at dead locals.
  Log::messageReceived().Remove(handler);
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].message, "from a worker");
  EXPECT_EQ(log.Entries()[0].type, LogType::Warning);
  EXPECT_EQ(raisedOn, std::this_thread::get_id());
}

}  // namespace

namespace {

// The thread's answer to "am I the main thread?" follows every move of the
// main thread: once another thread is bound, this one's entries are queued.
TEST(EngineLog, AfterTheMainThreadMovesTheOldOneQueuesItsEntries) {
  plexa::Engine::BindMainThread();
  lumora::testing::LogCapture log;
  Log::Info("handled at once");
  ASSERT_EQ(log.Lines().size(), 1u);
  // This thread ends right after binding itself, so until the bind below no running thread is the
  // main one.
  std::thread([] { plexa::Engine::BindMainThread(); }).join();
  EXPECT_FALSE(plexa::Engine::IsMainThread());
  Log::Info("queued");
  EXPECT_EQ(log.Lines().size(), 1u);
  plexa::Engine::BindMainThread();
  EXPECT_TRUE(plexa::Engine::IsMainThread());
  plexa::Engine::Step();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"handled at once", "queued"}));
}

}  // namespace
