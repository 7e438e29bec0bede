/*
 * Checks the queue that carries named text messages from any thread to components of scene
 * objects. SendMessage only enqueues, and Engine::Step later looks up the object by name, offers
 * the message to its components and records the outcome as a received string or a log entry. A
 * time budget can end a step early, leaving the rest in order for the next one. The concurrency
 * tests send from several threads while the test's own thread steps, then check for loss and for
 * order within each sender.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/messages.h>
#include <lumora/platform/engine/scene.h>

#include "log_capture.h"

namespace {

using plexa::Component;
using plexa::Engine;
using plexa::LogType;

// Records what it receives as "name:text", so one list shows the receiver, the content and the
// order. ReceiveMessage hands the method name to DispatchMessage, which looks it up in kMessages.
// A method missing from that table cannot be reached by a message, even if the class has it.
class Receiver : public Component {
 public:
  std::vector<std::string> got;
  std::string name = "rx";
  void OnPayload(const std::string& text) {
    // Throws before recording, so a failed payload leaves no trace in the list.
    if (text == "throw") throw std::runtime_error("bad payload");
    got.push_back(name + ":" + text);
  }
  void OnOther(const std::string& text) { got.push_back(name + " other:" + text); }
  // The result tells the caller whether a method of that name was found; when no component accepts
  // a message, it is dropped with a warning.
  bool ReceiveMessage(std::string_view method, const std::string& text) override {
    return plexa::DispatchMessage(*this, kMessages, method, text);
  }

 private:
  static constexpr plexa::MessageMethod<Receiver> kMessages[] = {
      {"OnPayload", &Receiver::OnPayload},
      {"OnOther", &Receiver::OnOther},
  };
};

// Has no message methods and sits between two receivers in the delivery test, so delivery has to
// pass over it and still reach the second.
class Silent : public Component {};

TEST(MessageDelivery, DeliversOnTheFrameStepToEveryComponentWithTheMethod) {
  auto object = plexa::CreateObject("AdsObject");
  auto a = object->AddComponent<Receiver>();
  object->AddComponent<Silent>();
  auto b = object->AddComponent<Receiver>();
  // Renamed before the step, so the prefix of each recorded entry tells the two receivers apart.
  b->name = "rx2";
  plexa::SendMessage("AdsObject", "OnPayload", "{\"a\":1}");
  EXPECT_TRUE(a->got.empty());  // only enqueued
  Engine::Step();
  EXPECT_EQ(a->got, (std::vector<std::string>{"rx:{\"a\":1}"}));
  EXPECT_EQ(b->got, (std::vector<std::string>{"rx2:{\"a\":1}"}));
  EXPECT_EQ(plexa::PendingMessageCount(), 0u);
}

TEST(MessageDelivery, MissingObjectOrMethodWarnsAndDrops) {
  lumora::testing::LogCapture log;
  auto object = plexa::CreateObject("AdsObject");
  auto rx = object->AddComponent<Receiver>();
  plexa::SendMessage("Nobody", "OnPayload", "x");
  plexa::SendMessage("AdsObject", "Missing", "y");
  // A good message behind two undeliverable ones shows that a drop does not stop the rest of the
  // step.
  plexa::SendMessage("AdsObject", "OnPayload", "z");
  Engine::Step();
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(log.Entries()[0].type, LogType::Warning);
  EXPECT_EQ(log.Entries()[0].message,
            "SendMessage: no scene object named \"Nobody\"; message \"OnPayload\" dropped");
  EXPECT_EQ(log.Entries()[1].message,
            "SendMessage: no component of \"AdsObject\" has a message method \"Missing\"; message "
            "dropped");
  EXPECT_EQ(rx->got, (std::vector<std::string>{"rx:z"}));
}

// Names from the native side cannot cut the warning, forge a line or drive a terminal.
TEST(MessageDelivery, DroppedMessageNamesAreQuotedWithControlCharactersEscaped) {
  lumora::testing::LogCapture log;
  plexa::CreateObject("AdsObject")->AddComponent<Receiver>();
  // The length 22 counts the NUL: 7 bytes up to "body", 1 newline, 7 for "[error]", 1 space and 6
  // for "forged". Without it the string would end after "No".
  plexa::SendMessage(std::string("No\0body\n[error] forged", 22), "On\x1b[2JPayload", "x");
  plexa::SendMessage("AdsObject", "Miss\ring", "y");
  Engine::Step();
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{
                R"(SendMessage: no scene object named "No\u0000body\n[error] forged"; message )"
                R"("On\u001b[2JPayload" dropped)",
                R"(SendMessage: no component of "AdsObject" has a message method "Miss\ring"; )"
                R"(message dropped)"}));
}

TEST(MessageDelivery, ThrowingReceiverIsLoggedAndTheLoopGoesOn) {
  lumora::testing::LogCapture log;
  auto rx = plexa::CreateObject("AdsObject")->AddComponent<Receiver>();
  plexa::SendMessage("AdsObject", "OnPayload", "throw");
  plexa::SendMessage("AdsObject", "OnPayload", "next");
  Engine::Step();
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].type, LogType::Exception);
  EXPECT_EQ(log.Entries()[0].message, "SendMessage: AdsObject.OnPayload threw: bad payload");
  EXPECT_EQ(rx->got, (std::vector<std::string>{"rx:next"}));
}

TEST(MessageDelivery, ReceiverDestroyedMeanwhileGetsNothing) {
  auto object = plexa::CreateObject("AdsObject");
  auto rx = object->AddComponent<Receiver>();
  plexa::SendMessage("AdsObject", "OnPayload", "late");
  // Only the component goes. Its object still exists when the step runs, and the shared pointer
  // held here keeps the list readable afterwards.
  plexa::Destroy(std::static_pointer_cast<Component>(rx));
  lumora::testing::LogCapture log;
  Engine::Step();
  EXPECT_TRUE(rx->got.empty());
  EXPECT_EQ(log.Lines().size(), 1u);  // dropped with a warning
}

// A receiver whose every message takes a second of engine time.
class SlowReceiver : public Receiver {
 public:
  // The clock moves before the message is handled, so the budget check after n messages in a step
  // sees at least n seconds spent, without any real waiting.
  bool ReceiveMessage(std::string_view method, const std::string& text) override {
    plexa::Time::AdvanceForTesting(std::chrono::seconds(1));
    return Receiver::ReceiveMessage(method, text);
  }
};

// Restores the default message budget after a test.
class MessageBudget : public ::testing::Test {
 protected:
  // The budget is engine-wide state. Resetting it in the destructor also covers tests that leave
  // early through a failed ASSERT.
  ~MessageBudget() override { Engine::SetMessageBudget(std::chrono::milliseconds(8)); }
};

TEST_F(MessageBudget, AFrameStepStopsWhenItsBudgetIsSpentAndTheNextGoesOnInOrder) {
  auto rx = plexa::CreateObject("AdsObject")->AddComponent<SlowReceiver>();
  // Builds the expected entries for the half-open range from..to, so texts(0, 18) ends with
  // "rx:17".
  const auto texts = [](int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i < to; ++i) out.push_back("rx:" + std::to_string(i));
    return out;
  };
  EXPECT_EQ(Engine::MessageBudget(), std::chrono::milliseconds(8));
  // A few messages sent together arrive in one step, over the budget or not.
  for (int i = 0; i < 16; ++i) plexa::SendMessage("AdsObject", "OnPayload", std::to_string(i));
  Engine::Step();
  // These 16 messages take 16 s against a budget of 8 ms and still all arrive in one step, so the
  // budget does not cut a burst of this size.
  EXPECT_EQ(rx->got, texts(0, 16));
  rx->got.clear();

  // Half a second off the whole-second cost, so no message count lands exactly on the limit: 17 s
  // is under it and 18 s over.
  Engine::SetMessageBudget(std::chrono::milliseconds(17'500));
  for (int i = 0; i < 40; ++i) plexa::SendMessage("AdsObject", "OnPayload", std::to_string(i));
  EXPECT_EQ(plexa::PendingMessageCount(), 40u);
  Engine::Step();  // 16 messages take 16 s, the 18th makes it 18 s: over the budget
  EXPECT_EQ(rx->got, texts(0, 18));
  EXPECT_EQ(plexa::PendingMessageCount(), 22u);
  // Joins the queue behind the 22 waiting messages, making 23. The next step takes 18 of them, up
  // to number 35, and the last one takes 36 to 39 and then this one.
  plexa::SendMessage("AdsObject", "OnPayload", "later");
  Engine::Step();
  EXPECT_EQ(rx->got, texts(0, 36));
  Engine::Step();
  std::vector<std::string> all = texts(0, 40);
  all.push_back("rx:later");
  EXPECT_EQ(rx->got, all);
  EXPECT_EQ(plexa::PendingMessageCount(), 0u);

  Engine::SetMessageBudget(std::chrono::microseconds(0));  // unlimited
  for (int i = 0; i < 100; ++i) plexa::SendMessage("AdsObject", "OnPayload", "all");
  Engine::Step();
  // The list was not cleared since the second batch: 40 numbered messages, "later" and these 100
  // make 141.
  EXPECT_EQ(rx->got.size(), 141u);
  EXPECT_EQ(plexa::PendingMessageCount(), 0u);
}

// A receiver may call Engine::Step from inside a delivery. Whichever of the two steps hands out
// "2" and "3", each message must arrive once and in order.
TEST_F(MessageBudget, AReceiverThatRunsAFrameStepGetsEachMessageOnce) {
  struct Nested : Receiver {
    bool ReceiveMessage(std::string_view method, const std::string& text) override {
      // Records the message before the nested step runs; the other way round, "2" and "3" could be
      // listed ahead of "1".
      const bool received = Receiver::ReceiveMessage(method, text);
      if (text == "1") Engine::Step();
      return received;
    }
  };
  auto rx = plexa::CreateObject("AdsObject")->AddComponent<Nested>();
  for (const char* text : {"1", "2", "3"}) plexa::SendMessage("AdsObject", "OnPayload", text);
  Engine::Step();
  EXPECT_EQ(rx->got, (std::vector<std::string>{"rx:1", "rx:2", "rx:3"}));
  EXPECT_EQ(plexa::PendingMessageCount(), 0u);
}

// Senders on many threads while frame steps deliver a few messages each:
// nothing is lost, each sender's order holds, and the pending count read on
// yet another thread never exceeds what was sent nor wraps below zero.
TEST(MessageDeliveryConcurrency, BudgetedFramesLoseNothingAndTheCountNeverWraps) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 3000;
  constexpr std::size_t kTotal = kThreads * kPerThread;
  auto rx = plexa::CreateObject("AdsObject")->AddComponent<Receiver>();
  // With so small a budget, steps tend to end while messages are still queued, which mixes partial
  // deliveries with concurrent sends.
  Engine::SetMessageBudget(std::chrono::microseconds(1));
  std::atomic<bool> done{false};
  std::atomic<std::size_t> largest{0};
  std::thread reader([&] {
    while (!done.load()) {
      // The count is unsigned, so a drop below zero would read as a huge number and fail the
      // comparison with kTotal later.
      const std::size_t count = plexa::PendingMessageCount();
      // Only this thread writes the maximum, so a separate load and store cannot lose an update.
      if (count > largest.load()) largest = count;
    }
  });
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([t] {
      for (int i = 0; i < kPerThread; ++i)
        plexa::SendMessage("AdsObject", "OnPayload", std::to_string(t) + "/" + std::to_string(i));
    });
  }
  int steps = 0;
  // The step limit turns a lost message into a failed count below instead of an endless loop.
  for (; steps < 10'000'000 && rx->got.size() < kTotal; ++steps) Engine::Step();
  for (auto& s : senders) s.join();
  // The reader stops only after the senders have finished, so it samples the count during the
  // whole exchange.
  done = true;
  reader.join();
  // This test does not use the MessageBudget fixture, so it resets the budget itself, ahead of the
  // first ASSERT that could return early.
  Engine::SetMessageBudget(std::chrono::milliseconds(8));
  ASSERT_EQ(rx->got.size(), kTotal);
  EXPECT_GT(steps, 1);
  EXPECT_LE(largest.load(), kTotal);
  EXPECT_EQ(plexa::PendingMessageCount(), 0u);
  std::vector<int> next(kThreads, 0);
  for (const auto& entry : rx->got) {
    const auto slash = entry.find('/');
    // Entries look like "rx:2/17". The sender starts at index 3, after "rx:", and ends at the
    // slash, giving 2; the rest gives 17. Messages of different senders may interleave, so each
    // sender has its own expected number.
    const int t = std::stoi(entry.substr(3, slash - 3));
    ASSERT_EQ(std::stoi(entry.substr(slash + 1)), next[t]) << "sender " << t << " out of order";
    ++next[t];
  }
}

// Many threads send at once: every message arrives, on the main thread, and
// each sender's messages arrive in the order sent.
TEST(MessageDeliveryConcurrency, ConcurrentSendersLoseNothingAndKeepTheirOrder) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 2000;
  auto rx = plexa::CreateObject("AdsObject")->AddComponent<Receiver>();
  const auto mainThread = std::this_thread::get_id();
  std::atomic<bool> offMain{false};
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([t] {
      for (int i = 0; i < kPerThread; ++i)
        plexa::SendMessage("AdsObject", "OnPayload", std::to_string(t) + "/" + std::to_string(i));
    });
  }
  // Steps while the senders are still running, so delivery and enqueueing overlap. Leaving the
  // loop early is fine because the remainder is drained after the join.
  for (int spins = 0; spins < 1000 && rx->got.size() < kThreads * kPerThread; ++spins) {
    Engine::Step();
    if (std::this_thread::get_id() != mainThread) offMain = true;
    std::this_thread::yield();
  }
  for (auto& s : senders) s.join();
  // What is left may take more than one frame's budget.
  for (int steps = 0; steps < 1000 && plexa::PendingMessageCount() > 0; ++steps) Engine::Step();
  ASSERT_EQ(rx->got.size(), static_cast<std::size_t>(kThreads * kPerThread));
  std::vector<int> next(kThreads, 0);
  for (const auto& entry : rx->got) {
    const auto slash = entry.find('/');
    const int t = std::stoi(entry.substr(3, slash - 3));
    const int i = std::stoi(entry.substr(slash + 1));
    ASSERT_EQ(i, next[t]) << "sender " << t << " out of order";
    ++next[t];
  }
  EXPECT_FALSE(offMain.load());
}

}  // namespace

namespace {

// The warning about the unknown object is raised in the middle of a step, and the handler throws
// out of it. The message queued behind it must still be delivered in the same step.
TEST(MessageDelivery, ALogHandlerThatThrowsLosesNoQueuedMessage) {
  lumora::testing::LogCapture log;
  auto rx = plexa::CreateObject("AdsObject")->AddComponent<Receiver>();
  const auto failing = plexa::Log::MessageEvent::HandlerType::Of(
      [](const std::string&, const std::string&, plexa::LogType type) {
        // Throws for warnings only, so entries of other types pass through this handler.
        if (type == plexa::LogType::Warning) throw std::runtime_error("log handler failed");
      });
  plexa::Log::messageReceived().Add(failing);
  plexa::SendMessage("Nobody", "OnPayload", "dropped with a warning");
  plexa::SendMessage("AdsObject", "OnPayload", "still delivered");
  Engine::Step();
  plexa::Log::messageReceived().Remove(failing);
  EXPECT_EQ(rx->got, (std::vector<std::string>{"rx:still delivered"}));
  EXPECT_EQ(log.Lines().back(), "SendMessage threw: log handler failed");
}

}  // namespace
