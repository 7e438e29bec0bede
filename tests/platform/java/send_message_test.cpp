// The engine's message door from Java: PlexaPlayer.SendMessage on SDK threads
// reaches components on the main thread, in each sender's order.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <lumora/platform/engine/component.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/java/java.h>

#include "java/java_test.h"

namespace {

using plexa::Engine;
using plexa::java::Class;

// Records each text along with whether it arrived on the main thread. The list has no lock, so it
// relies on delivery and the test's reads sharing one thread.
class Receiver : public plexa::Component {
 public:
  struct Delivery {
    std::string text;
    bool onMainThread;
  };
  std::vector<Delivery> got;

  void OnText(const std::string& text) { got.push_back({text, Engine::IsMainThread()}); }
  // Messages come in by method name; the kMessages table maps "OnText" to the member to call, so a
  // new handler needs a row there too.
  bool ReceiveMessage(std::string_view method, const std::string& text) override {
    return plexa::DispatchMessage(*this, kMessages, method, text);
  }

 private:
  static constexpr plexa::MessageMethod<Receiver> kMessages[] = {{"OnText", &Receiver::OnText}};
};

class JavaSendMessageTest : public lumora::testing::JavaTest {
 protected:
  void SetUp() override {
    JavaTest::SetUp();
    // The thread running the test takes the main-thread role and later drives the frames itself
    // through RunUntil and Step.
    Engine::BindMainThread();
    // The object's name is the address that the Java calls pass as their first argument.
    receiver = plexa::CreateObject("JavaReceiver")->AddComponent<Receiver>();
    sender = Class::ForName("plexa.test.Sender");
  }
  std::shared_ptr<Receiver> receiver;
  Class sender;
};

TEST_F(JavaSendMessageTest, MessagesFromManyJavaThreadsArriveOnTheMainThreadInEachThreadsOrder) {
  constexpr int kThreads = 6;
  constexpr int kMessages = 500;
  sender.CallStatic("sendFromThreads", "JavaReceiver", "OnText", kThreads, kMessages);
  EXPECT_TRUE(receiver->got.empty());  // nothing before the frame step
  // Waits for 6 * 500 = 3000 deliveries, giving up after ten seconds.
  ASSERT_TRUE(Engine::RunUntil(
      [&] { return receiver->got.size() == static_cast<std::size_t>(kThreads * kMessages); },
      std::chrono::seconds(10)));

  std::map<int, int> nextOfThread;
  for (const Receiver::Delivery& delivery : receiver->got) {
    EXPECT_TRUE(delivery.onMainThread);
    // Texts look like "2:17", which splits into thread 2 and sequence 17.
    const std::size_t colon = delivery.text.find(':');
    ASSERT_NE(colon, std::string::npos) << delivery.text;
    const int thread = std::stoi(delivery.text.substr(0, colon));
    const int sequence = std::stoi(delivery.text.substr(colon + 1));
    // A new map entry starts at 0, so a thread's first message must be number 0. A lost, repeated
    // or swapped message breaks the equality, while messages of different threads may interleave
    // freely.
    EXPECT_EQ(sequence, nextOfThread[thread]) << "thread " << thread;
    nextOfThread[thread] = sequence + 1;
  }
  // The loop below visits just the threads that were seen, so a silent thread has to be caught
  // here.
  ASSERT_EQ(nextOfThread.size(), static_cast<std::size_t>(kThreads));
  for (const auto& [thread, next] : nextOfThread) EXPECT_EQ(next, kMessages) << thread;
}

TEST_F(JavaSendMessageTest, TextsArriveUnchangedAndNullAsEmpty) {
  const std::vector<std::optional<std::string>> texts = {
      std::string(R"({"functionName":"onFinish","slotId":"60300","isReward":"true"})"),
      std::string("Plexa reward ad closed！ 😀"), std::string(), std::nullopt};
  for (const std::optional<std::string>& text : texts) {
    sender.CallStatic("send", "JavaReceiver", "OnText", text);
  }
  // A single frame step has to deliver the four queued texts.
  Engine::Step();
  ASSERT_EQ(receiver->got.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(receiver->got[i].text, texts[i].value_or(""));
  }
}

}  // namespace
