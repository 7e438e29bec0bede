#include "platform/engine/messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "log_capture.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"

namespace {

using plexa::Component;
using plexa::Engine;
using plexa::LogType;

class Receiver : public Component {
 public:
  std::vector<std::string> got;
  std::string name = "rx";
  void OnPayload(const std::string& text) {
    if (text == "throw") throw std::runtime_error("bad payload");
    got.push_back(name + ":" + text);
  }
  void OnOther(const std::string& text) { got.push_back(name + " other:" + text); }
  bool ReceiveMessage(std::string_view method, const std::string& text) override {
    return plexa::DispatchMessage(*this, kMessages, method, text);
  }

 private:
  static constexpr plexa::MessageMethod<Receiver> kMessages[] = {
      {"OnPayload", &Receiver::OnPayload},
      {"OnOther", &Receiver::OnOther},
  };
};

class Silent : public Component {};

TEST(MessageDelivery, DeliversOnTheFrameStepToEveryComponentWithTheMethod) {
  auto object = plexa::CreateObject("AdsObject");
  auto a = object->AddComponent<Receiver>();
  object->AddComponent<Silent>();
  auto b = object->AddComponent<Receiver>();
  b->name = "rx2";
  plexa::SendMessage("AdsObject", "OnPayload", "{\"a\":1}");
  EXPECT_TRUE(a->got.empty());  // only enqueued
  Engine::Step();
  EXPECT_EQ(a->got, (std::vector<std::string>{"rx:{\"a\":1}"}));
  EXPECT_EQ(b->got, (std::vector<std::string>{"rx2:{\"a\":1}"}));
  EXPECT_EQ(plexa::PendingMessageCount(), 0u);
}

TEST(MessageDelivery, MissingObjectOrMethodWarnsAndDrops) {
  plexa::testing::LogCapture log;
  auto object = plexa::CreateObject("AdsObject");
  auto rx = object->AddComponent<Receiver>();
  plexa::SendMessage("Nobody", "OnPayload", "x");
  plexa::SendMessage("AdsObject", "Missing", "y");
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
  plexa::testing::LogCapture log;
  plexa::CreateObject("AdsObject")->AddComponent<Receiver>();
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
  plexa::testing::LogCapture log;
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
  plexa::Destroy(std::static_pointer_cast<Component>(rx));
  plexa::testing::LogCapture log;
  Engine::Step();
  EXPECT_TRUE(rx->got.empty());
  EXPECT_EQ(log.Lines().size(), 1u);  // dropped with a warning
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
  for (int spins = 0; spins < 1000 && rx->got.size() < kThreads * kPerThread; ++spins) {
    Engine::Step();
    if (std::this_thread::get_id() != mainThread) offMain = true;
    std::this_thread::yield();
  }
  for (auto& s : senders) s.join();
  Engine::Step();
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

TEST(MessageDelivery, ALogHandlerThatThrowsLosesNoQueuedMessage) {
  plexa::testing::LogCapture log;
  auto rx = plexa::CreateObject("AdsObject")->AddComponent<Receiver>();
  const auto failing = plexa::Log::MessageEvent::HandlerType::Of(
      [](const std::string&, const std::string&, plexa::LogType type) {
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
