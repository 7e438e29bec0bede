/*
 * Attaches TalkingDataBehaviour to scene objects and compares the calls that reach the session
 * client: a start inside AddComponent, a stop at Application::Quit. Because the start happens
 * during AddComponent, the settings and the client have to be in place before the component is
 * attached. Both are shared by the whole process, so the fixture sets them up and takes them away
 * around each case. The last test does without the fixture and uses the desktop client, whose
 * record hides the key.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <lumora/analytics/talking_data_behaviour.h>
#include <lumora/platform/clients/desktop_session_analytics_client.h>
#include <lumora/platform/engine/application.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/scene.h>

#include "hooks_fixture.h"
#include "log_capture.h"

namespace {

using hooks_test::kAppKey;
using Calls = std::vector<std::vector<std::string>>;

class TalkingDataBehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hooks_test::SetAllSettings();
    plexa::clients::SetSessionAnalyticsClient(client);
  }
  void TearDown() override {
    plexa::clients::SetSessionAnalyticsClient(nullptr);
    hooks_test::EraseAllSettings();
  }

  std::shared_ptr<hooks_test::RecordingSessionClient> client =
      std::make_shared<hooks_test::RecordingSessionClient>();
  lumora::testing::LogCapture log;
};

TEST_F(TalkingDataBehaviourTest, StartsTheSessionWhenAttachedAndStopsItOnQuit) {
  auto object = plexa::CreateObject("Main Camera");
  object->AddComponent<TalkingDataBehaviour>();
  // Before any frame step: the session starts as the component comes into being.
  EXPECT_EQ(client->calls, (Calls{{"onStart", kAppKey, "GP"}}));
  // A frame step must add no second start, so the count stays at 1.
  plexa::Engine::Step();
  EXPECT_EQ(client->calls.size(), 1u);

  plexa::Application::Quit();
  EXPECT_EQ(client->calls, (Calls{{"onStart", kAppKey, "GP"}, {"onStop"}}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TalkingDataBehaviourTest, EveryComponentThatComesIntoBeingStartsItsOwnSession) {
  plexa::CreateObject("Main Camera")->AddComponent<TalkingDataBehaviour>();
  plexa::LoadScene();  // the scene is loaded again, and with it a new component
  plexa::CreateObject("Main Camera")->AddComponent<TalkingDataBehaviour>();
  EXPECT_EQ(client->calls, (Calls{{"onStart", kAppKey, "GP"}, {"onStart", kAppKey, "GP"}}));
  // The scene load itself stopped nothing: two onStart entries stand side by side. Quit then adds
  // one onStop, giving 2 + 1 = 3 calls.
  plexa::Application::Quit();  // only the live one is told
  EXPECT_EQ(client->calls.size(), 3u);
  EXPECT_EQ(client->calls.back(), std::vector<std::string>{"onStop"});
}

TEST_F(TalkingDataBehaviourTest, WithoutAnAppKeyStartsNothingAndStopsNothing) {
  for (const bool setEmpty : {false, true}) {
    SCOPED_TRACE(setEmpty ? "empty app key" : "no app key");
    // SetUp has stored a valid key, so the missing-key round must erase it first.
    plexa::Settings::Erase("talkingdata.appKey");
    if (setEmpty) plexa::Settings::Set("talkingdata.appKey", "");
    // The whole log is compared below, so the warning of the previous round has to go.
    log.Clear();
    auto object = plexa::CreateObject("Main Camera");
    object->AddComponent<TalkingDataBehaviour>();
    EXPECT_TRUE(client->calls.empty());
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "TalkingDataBehaviour: setting \"talkingdata.appKey\" is not set; "
                               "no session is started"});
    plexa::Destroy(object);
  }
  // The loop ends with the key set to an empty text, so this component starts nothing either and
  // Quit has no session to stop.
  plexa::CreateObject("Main Camera")->AddComponent<TalkingDataBehaviour>();
  plexa::Application::Quit();
  EXPECT_TRUE(client->calls.empty());
}

TEST(TalkingDataWithStandIn, RecordsTheSessionWithTheKeyRedacted) {
  hooks_test::SetAllSettings();
  auto standIn = std::make_shared<plexa::clients::DesktopSessionAnalyticsClient>();
  plexa::clients::SetSessionAnalyticsClient(standIn);
  lumora::testing::LogCapture log;

  plexa::CreateObject("Main Camera")->AddComponent<TalkingDataBehaviour>();
  EXPECT_EQ(standIn->OpenSessions(), 1u);
  plexa::Application::Quit();
  EXPECT_EQ(standIn->OpenSessions(), 0u);

  // The number in the redacted text is the key's length: kAppKey has 32 characters.
  EXPECT_EQ(standIn->Calls(), (std::vector<std::string>{"onStart(<redacted:32>, GP)", "onStop()"}));
  for (const auto& text : standIn->Calls()) EXPECT_EQ(text.find(kAppKey), std::string::npos);
  EXPECT_TRUE(log.Lines().empty());
  plexa::clients::SetSessionAnalyticsClient(nullptr);
}

}  // namespace
