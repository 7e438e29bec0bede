/*
 * Checks the desktop clients: how keys are hidden, which client the process-wide slots hand out,
 * and how the attribution client answers. An answer starts on the client's delivery thread after a
 * delay, goes through the engine's message queue and ends at the scene object whose name was given
 * at initialisation. A component on that object writes each message down for comparison. Tests
 * that expect answers must therefore pump the engine until the client has sent and the queue is
 * empty.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <lumora/platform/clients/attribution_client.h>
#include <lumora/platform/clients/desktop_attribution_client.h>
#include <lumora/platform/clients/desktop_session_analytics_client.h>
#include <lumora/platform/clients/redacted.h>
#include <lumora/platform/clients/session_analytics_client.h>
#include <lumora/platform/engine/component.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/messages.h>
#include <lumora/platform/engine/scene.h>

namespace {

using plexa::Engine;
using plexa::clients::DesktopAttributionClient;
using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// Writes down every attribution callback its object receives.
class CallbackRecorder : public plexa::Component {
 public:
  // Entries in order of arrival, each starting with the message name, so a test sees both which
  // callback ran and with what text.
  Lines got;
  void Conversion(const std::string& t) { got.push_back("didReceiveConversionData:" + t); }
  void ConversionError(const std::string& t) {
    got.push_back("didReceiveConversionDataWithError:" + t);
  }
  void AppOpen(const std::string& t) { got.push_back("onAppOpenAttribution:" + t); }
  void AppOpenFailure(const std::string& t) { got.push_back("onAppOpenAttributionFailure:" + t); }
  // Looks the method name up in the table below and calls the matching member with the text; the
  // result tells whether the message was taken as DispatchMessage sees it.
  bool ReceiveMessage(std::string_view method, const std::string& text) override {
    return plexa::DispatchMessage(*this, kMessages, method, text);
  }

 private:
  static constexpr plexa::MessageMethod<CallbackRecorder> kMessages[] = {
      {"didReceiveConversionData", &CallbackRecorder::Conversion},
      {"didReceiveConversionDataWithError", &CallbackRecorder::ConversionError},
      {"onAppOpenAttribution", &CallbackRecorder::AppOpen},
      {"onAppOpenAttributionFailure", &CallbackRecorder::AppOpenFailure},
  };
};

TEST(Redacted, KeepsOnlyTheLength) {
  EXPECT_EQ(plexa::clients::Redacted("Zq8RtY2mKp4LwX6nVb3HsJ"), "<redacted:22>");
  EXPECT_EQ(plexa::clients::Redacted(""), "<redacted:0>");
}

TEST(ClientSlots, DefaultToTheDesktopStandInsAndRestoreThem) {
  // Holding this pointer and comparing it with a second call shows that the slot keeps one client
  // and does not build a new one per request.
  auto first = plexa::clients::CurrentAttributionClient();
  EXPECT_TRUE(std::dynamic_pointer_cast<DesktopAttributionClient>(first));
  EXPECT_EQ(plexa::clients::CurrentAttributionClient(), first);
  auto mine = std::make_shared<DesktopAttributionClient>();
  plexa::clients::SetAttributionClient(mine);
  EXPECT_EQ(plexa::clients::CurrentAttributionClient(), mine);
  // Null does not empty the slot: the next request gets a desktop client again. The test still
  // owns its own client here, so the comparison below cannot be fooled by a reused address.
  plexa::clients::SetAttributionClient(nullptr);
  auto restored = plexa::clients::CurrentAttributionClient();
  EXPECT_NE(restored, mine);
  EXPECT_TRUE(std::dynamic_pointer_cast<DesktopAttributionClient>(restored));

  auto session = plexa::clients::CurrentSessionAnalyticsClient();
  EXPECT_TRUE(std::dynamic_pointer_cast<plexa::clients::DesktopSessionAnalyticsClient>(session));
  EXPECT_EQ(plexa::clients::CurrentSessionAnalyticsClient(), session);
}

TEST(DesktopAttributionClient, RecordsCallsAndAnswersTheObjectNamedAtInitialisation) {
  auto object = plexa::CreateObject("Main Camera");
  auto recorder = object->AddComponent<CallbackRecorder>();
  DesktopAttributionClient::Options options;
  options.delay = 1ms;
  options.conversionData = "{\"a\":1}";
  options.appOpenAttribution = "open";
  DesktopAttributionClient client(options);

  client.initialise("Zq8RtY2mKp4LwX6nVb3HsJ", "Main Camera");
  client.setAppId("4815162342108421");
  client.setIsDebug(false);
  // The key and the app id appear only by length, 22 and 16, while the object name and the flag
  // stay readable.
  EXPECT_EQ(client.Calls(), (Lines{"initialise(<redacted:22>, Main Camera)",
                                   "setAppId(<redacted:16>)", "setIsDebug(false)"}));
  // One initialisation counts as one answer although it brings two messages. The count alone is
  // not enough, since a sent message may still wait in the queue; the 10 seconds are just an upper
  // limit.
  ASSERT_TRUE(Engine::RunUntil(
      [&] { return client.AnswersSent() == 1 && plexa::PendingMessageCount() == 0; }, 10s));
  EXPECT_EQ(recorder->got,
            (Lines{"didReceiveConversionData:{\"a\":1}", "onAppOpenAttribution:open"}));

  // Scripted errors replace the results, for later initialisations.
  options.conversionDataError = "403";
  options.appOpenAttributionFailure = "gone";
  client.Configure(options);
  recorder->got.clear();
  client.initialise("k", "Main Camera");
  // The count runs on over the client's lifetime, so the second initialisation brings it to 2.
  ASSERT_TRUE(Engine::RunUntil(
      [&] { return client.AnswersSent() == 2 && plexa::PendingMessageCount() == 0; }, 10s));
  EXPECT_EQ(recorder->got,
            (Lines{"didReceiveConversionDataWithError:403", "onAppOpenAttributionFailure:gone"}));
}

TEST(DesktopAttributionClient, ADestroyedClientSendsNoPendingAnswer) {
  DesktopAttributionClient::Options options;
  // Keeps the answer waiting when the client is destroyed, and would make the test take a minute
  // if the destructor sat out the delay.
  options.delay = 60s;
  auto client = std::make_shared<DesktopAttributionClient>(options);
  client->initialise("k", "AppsFlyerObj");
  client.reset();  // cancels the wait and joins the delivery thread
  EXPECT_EQ(plexa::PendingMessageCount(), 0u);
}

}  // namespace
