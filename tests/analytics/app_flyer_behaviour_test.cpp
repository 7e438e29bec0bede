/*
 * Checks the component that starts the attribution client and logs the answers it gets back.
 * CreateAppsFlyer finds or makes the object "AppsFlyerObj" and puts the component on it; the next
 * Engine::Step starts the client from the settings, and answers return as messages to that object,
 * logged when a later step delivers them. One fixture records the client's calls directly, the
 * other uses a desktop client that answers from its own thread. Client and settings are shared by
 * the whole process, so the fixtures put them in place and remove them around each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <lumora/analytics/app_flyer_behaviour.h>
#include <lumora/platform/clients/desktop_attribution_client.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/messages.h>
#include <lumora/platform/engine/scene.h>

#include "hooks_fixture.h"
#include "log_capture.h"

namespace {

using hooks_test::kAppId;
using hooks_test::kDevKey;
using plexa::Engine;
using plexa::clients::DesktopAttributionClient;
using namespace std::chrono_literals;
using Lines = std::vector<std::string>;
using Calls = std::vector<std::vector<std::string>>;

// Walks over every object because FindObject returns a single one and would hide a duplicate.
int CountObjects(std::string_view name) {
  int count = 0;
  for (const auto& object : plexa::AllObjects()) count += object->Name() == name;
  return count;
}

int CountHooks(const std::shared_ptr<plexa::SceneObject>& object) {
  int count = 0;
  for (const auto& component : object->Components())
    count += std::dynamic_pointer_cast<AppsFlyerBehaviour>(component) != nullptr;
  return count;
}

class AppsFlyerBehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hooks_test::SetAllSettings();
    plexa::clients::SetAttributionClient(client);
  }
  void TearDown() override {
    plexa::clients::SetAttributionClient(nullptr);
    hooks_test::EraseAllSettings();
  }

  // Member initialisers run before SetUp, so the client exists when SetUp installs it. GoogleTest
  // builds a new fixture object for each test, so the recorded calls start empty.
  std::shared_ptr<hooks_test::RecordingAttributionClient> client =
      std::make_shared<hooks_test::RecordingAttributionClient>();
  lumora::testing::LogCapture log;
};

// Creation is repeated both before and after the first frame, since a second component could slip
// in at either point. Later steps must not start the client again either.
TEST_F(AppsFlyerBehaviourTest, TwoCreationsLeaveOnePersistentHostWithOneComponentStartedOnce) {
  AppsFlyerBehaviour::CreateAppsFlyer();
  AppsFlyerBehaviour::CreateAppsFlyer();
  Engine::Step();
  AppsFlyerBehaviour::CreateAppsFlyer();  // after the start: neither creates nor restarts
  Engine::Step();
  Engine::Step();

  EXPECT_EQ(CountObjects("AppsFlyerObj"), 1);
  auto host = plexa::FindObject("AppsFlyerObj");
  ASSERT_TRUE(host);
  EXPECT_EQ(CountHooks(host), 1);
  EXPECT_TRUE(host->IsPersistent());
  int initialises = 0;
  // Each recorded call is a list with the method name first and its arguments after it, so call[0]
  // is the name.
  for (const auto& call : client->calls) initialises += call[0] == "initialise";
  EXPECT_EQ(initialises, 1);

  plexa::LoadScene();
  // Comparing with the earlier pointer proves that the same object outlived the scene change, not
  // that a new one took its place.
  EXPECT_EQ(plexa::FindObject("AppsFlyerObj"), host);
  EXPECT_TRUE(log.Lines().empty());
}

// Only a host that CreateAppsFlyer makes itself is marked persistent. One found in the scene keeps
// its own lifetime and just receives the component.
TEST_F(AppsFlyerBehaviourTest, UsesAHostFoundInTheSceneWithoutMarkingIt) {
  auto existing = plexa::CreateObject("AppsFlyerObj");
  AppsFlyerBehaviour::CreateAppsFlyer();
  EXPECT_EQ(plexa::AllObjects().size(), 1u);
  EXPECT_EQ(CountHooks(existing), 1);
  EXPECT_FALSE(existing->IsPersistent());

  // A found host goes away with its scene; the next creation makes a kept one.
  plexa::LoadScene();
  AppsFlyerBehaviour::CreateAppsFlyer();
  auto fresh = plexa::FindObject("AppsFlyerObj");
  ASSERT_TRUE(fresh);
  // The test still holds `existing`, so its memory cannot be reused and a different pointer really
  // means a different object.
  EXPECT_NE(fresh, existing);
  EXPECT_TRUE(fresh->IsPersistent());
}

TEST_F(AppsFlyerBehaviourTest, ReusesAComponentAlreadyOnTheHost) {
  auto existing = plexa::CreateObject("AppsFlyerObj");
  auto hook = existing->AddComponent<AppsFlyerBehaviour>();
  AppsFlyerBehaviour::CreateAppsFlyer();
  EXPECT_EQ(existing->GetComponent<AppsFlyerBehaviour>(), hook);
  EXPECT_EQ(CountHooks(existing), 1);
}

TEST_F(AppsFlyerBehaviourTest, StartsTheClientOnTheFirstFrameWithSettingsInOrder) {
  AppsFlyerBehaviour::CreateAppsFlyer();
  EXPECT_TRUE(client->calls.empty());  // starting waits for the frame step
  Engine::Step();
  // The order counts: the client is initialised first and gets the name of the object its answers
  // are addressed to, then the app id, then the debug flag.
  EXPECT_EQ(client->calls, (Calls{{"initialise", kDevKey, "AppsFlyerObj"},
                                  {"setAppId", kAppId},
                                  {"setIsDebug", "true"}}));
  EXPECT_TRUE(log.Lines().empty());
}

// The two settings differ in weight. Without a dev key nothing is called and the app id is not
// even reported, so with both unset only one warning appears. Without an app id the client still
// starts and only setAppId is left out. An empty value counts as unset, and the warnings name the
// setting.
TEST_F(AppsFlyerBehaviourTest, MissingOrEmptySettingsWarnWithoutValues) {
  struct Case {
    std::optional<std::string> devKey, appId;
    Calls calls;
    Lines lines;
  };
  const std::string noDevKey =
      "AppsFlyerBehaviour: setting \"appsflyer.devKey\" is not set; the attribution client is "
      "not started";
  const std::string noAppId =
      "AppsFlyerBehaviour: setting \"appsflyer.appId\" is not set; the app id is not passed to "
      "the attribution client";
  const Case cases[] = {
      {std::nullopt, kAppId, {}, {noDevKey}},
      {"", kAppId, {}, {noDevKey}},
      {std::nullopt, std::nullopt, {}, {noDevKey}},
      {kDevKey,
       std::nullopt,
       {{"initialise", kDevKey, "AppsFlyerObj"}, {"setIsDebug", "true"}},
       {noAppId}},
      {kDevKey, "", {{"initialise", kDevKey, "AppsFlyerObj"}, {"setIsDebug", "true"}}, {noAppId}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "devKey " << (c.devKey ? "\"" + *c.devKey + "\"" : "unset")
                                    << ", appId " << (c.appId ? "\"" + *c.appId + "\"" : "unset"));
    // SetUp has stored both values, so they are erased first. Otherwise a case with nullopt would
    // run with the value from SetUp or from the case before.
    plexa::Settings::Erase("appsflyer.devKey");
    plexa::Settings::Erase("appsflyer.appId");
    if (c.devKey) plexa::Settings::Set("appsflyer.devKey", *c.devKey);
    if (c.appId) plexa::Settings::Set("appsflyer.appId", *c.appId);
    client->calls.clear();
    log.Clear();

    // Each case needs a component that has not started yet, because one that has started does not
    // start again. The host is therefore made here and destroyed at the end of the case.
    auto host = plexa::CreateObject("AppsFlyerObj");
    AppsFlyerBehaviour::CreateAppsFlyer();
    Engine::Step();
    EXPECT_EQ(client->calls, c.calls);
    EXPECT_EQ(log.Lines(), c.lines);
    plexa::Destroy(host);
  }
}

// The method names are plain strings that the client sends, so a renamed handler would still
// compile. This test ties each name to its exact log line, including the blank left after the
// equals sign when the text is empty.
TEST_F(AppsFlyerBehaviourTest, EachCallbackLogsItsExactLine) {
  struct Case {
    const char* method;
    std::string text;
    std::string line;
  };
  const Case cases[] = {
      {"didReceiveConversionData", R"({"af_status":"Non-organic","campaign":"春节"})",
       R"(AppsFlyerTrackerCallbacks:: got conversion data = {"af_status":"Non-organic","campaign":"春节"})"},
      {"didReceiveConversionData", "", "AppsFlyerTrackerCallbacks:: got conversion data = "},
      {"didReceiveConversionDataWithError", "network timeout",
       "AppsFlyerTrackerCallbacks:: got conversion data error = network timeout"},
      // Two blanks before the equals sign in this one only.
      {"onAppOpenAttribution", "{\"link\":\"https://example.test/x\"}",
       "AppsFlyerTrackerCallbacks:: got onAppOpenAttribution  = "
       "{\"link\":\"https://example.test/x\"}"},
      {"onAppOpenAttributionFailure", "no link",
       "AppsFlyerTrackerCallbacks:: got onAppOpenAttributionFailure error = no link"},
  };
  AppsFlyerBehaviour::CreateAppsFlyer();
  Engine::Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    log.Clear();
    plexa::SendMessage("AppsFlyerObj", c.method, c.text);
    // SendMessage only queues the message. The handler runs in this step, so the log must be read
    // after it.
    Engine::Step();
    EXPECT_EQ(log.Lines(), Lines{c.line});
  }
}

// The desktop stand-in answers like the service: from its own thread, by
// message delivery to the callback object, after the client was started.
class AppsFlyerWithStandInTest : public ::testing::Test {
 protected:
  void SetUp() override { hooks_test::SetAllSettings(); }
  void TearDown() override {
    plexa::clients::SetAttributionClient(nullptr);
    hooks_test::EraseAllSettings();
  }

  // No client is installed in SetUp: each test brings its own options. The returned pointer lets
  // the test query the same client that the component will use.
  std::shared_ptr<DesktopAttributionClient> Install(DesktopAttributionClient::Options options) {
    auto standIn = std::make_shared<DesktopAttributionClient>(std::move(options));
    plexa::clients::SetAttributionClient(standIn);
    return standIn;
  }

  // Runs frames until the stand-in has sent its answers and they were delivered.
  static bool DeliverAnswers(const DesktopAttributionClient& standIn) {
    // Both conditions are needed. The queue is also empty before anything was sent, and an answer
    // that was sent may still be waiting in it. AnswersSent rises once per client start, not per
    // message: the link case below logs two lines with a count of 1. The helper therefore fits
    // only a client that was started once.
    return Engine::RunUntil(
        [&] { return standIn.AnswersSent() == 1 && plexa::PendingMessageCount() == 0; }, 10s);
  }

  lumora::testing::LogCapture log;
};

TEST_F(AppsFlyerWithStandInTest, DeliveredAnswersLogTheirExactLines) {
  struct Case {
    const char* name;
    DesktopAttributionClient::Options options;
    Lines lines;
  };
  // Builds the options from the defaults plus a short delay, then lets the case change what it
  // needs. The first case changes nothing and so shows the default organic answer.
  auto options = [](auto&& edit) {
    DesktopAttributionClient::Options o;
    o.delay = 5ms;
    edit(o);
    return o;
  };
  // An error for the conversion data replaces the data: that case expects one line although the
  // default data is still set. App-open answers come in addition, after the conversion line.
  const Case cases[] = {
      {"organic install",
       options([](auto&) {}),
       {R"(AppsFlyerTrackerCallbacks:: got conversion data = {"af_status":"Organic","af_message":"organic install","is_first_launch":true})"}},
      {"empty conversion data",
       options([](auto& o) { o.conversionData = ""; }),
       {"AppsFlyerTrackerCallbacks:: got conversion data = "}},
      {"conversion error",
       options([](auto& o) { o.conversionDataError = "Error connection to server: 403"; }),
       {"AppsFlyerTrackerCallbacks:: got conversion data error = Error connection to server: 403"}},
      {"app opened through a link",
       options([](auto& o) { o.appOpenAttribution = R"({"af_dp":"game://level/3"})"; }),
       {R"(AppsFlyerTrackerCallbacks:: got conversion data = {"af_status":"Organic","af_message":"organic install","is_first_launch":true})",
        R"(AppsFlyerTrackerCallbacks:: got onAppOpenAttribution  = {"af_dp":"game://level/3"})"}},
      {"app-open attribution failure",
       options([](auto& o) {
         o.conversionData = "{}";
         o.appOpenAttributionFailure = "link not found";
       }),
       {"AppsFlyerTrackerCallbacks:: got conversion data = {}",
        "AppsFlyerTrackerCallbacks:: got onAppOpenAttributionFailure error = link not found"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new client for each case starts its count at 0, which DeliverAnswers relies on. Destroying
    // the host at the end lets the next case start a fresh component with that client.
    auto standIn = Install(c.options);
    log.Clear();
    AppsFlyerBehaviour::CreateAppsFlyer();
    ASSERT_TRUE(DeliverAnswers(*standIn));
    EXPECT_EQ(log.Lines(), c.lines);
    plexa::Destroy(plexa::FindObject("AppsFlyerObj"));
  }
}

// The wait between the two steps yields the thread instead of using RunUntil, which runs frames
// and would deliver the answer before the log is checked for being empty.
TEST_F(AppsFlyerWithStandInTest, AnswersArriveOnlyThroughTheFrameStep) {
  DesktopAttributionClient::Options options;
  options.delay = 0ms;
  auto standIn = Install(options);
  AppsFlyerBehaviour::CreateAppsFlyer();
  Engine::Step();  // starts the client; its answer comes from another thread
  while (standIn->AnswersSent() == 0) std::this_thread::yield();
  EXPECT_TRUE(log.Lines().empty());  // sent, not yet delivered
  Engine::Step();
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(AppsFlyerWithStandInTest, NoSecretReachesTheLogOrTheRecorder) {
  DesktopAttributionClient::Options options;
  options.delay = 1ms;
  options.appOpenAttribution = "{}";
  auto standIn = Install(options);
  // The first start runs without an app id and so logs the warning. The value is put back before
  // the second start, which then passes it on; the recorded calls below show setAppId only in the
  // second group.
  plexa::Settings::Erase("appsflyer.appId");  // the warning path too
  AppsFlyerBehaviour::CreateAppsFlyer();
  ASSERT_TRUE(DeliverAnswers(*standIn));
  plexa::Settings::Set("appsflyer.appId", kAppId);
  plexa::Destroy(plexa::FindObject("AppsFlyerObj"));
  AppsFlyerBehaviour::CreateAppsFlyer();
  // The count goes on from the first start, so DeliverAnswers, which waits for exactly 1, cannot
  // be used here. This condition ignores messages still queued, hence the extra step after it.
  ASSERT_TRUE(Engine::RunUntil([&] { return standIn->AnswersSent() == 2; }, 10s));
  Engine::Step();

  EXPECT_EQ(standIn->Calls(), (Lines{"initialise(<redacted:22>, AppsFlyerObj)", "setIsDebug(true)",
                                     "initialise(<redacted:22>, AppsFlyerObj)",
                                     "setAppId(<redacted:16>)", "setIsDebug(true)"}));
  Lines texts = standIn->Calls();
  for (const auto& entry : log.Entries()) {
    texts.push_back(entry.message);
    texts.push_back(entry.stackTrace);
  }
  // One warning plus two starts with two answers each makes 1 + 2 * 2 = 5 lines. Without this
  // check the search below would also pass on a log that had captured nothing.
  EXPECT_GE(log.Lines().size(), 5u);
  for (const auto& text : texts) {
    EXPECT_EQ(text.find(kDevKey), std::string::npos) << text;
    EXPECT_EQ(text.find(kAppId), std::string::npos) << text;
  }
}

}  // namespace
