/*
 * Checks the lifetime of scene objects and components and the order in which the engine calls
 * their steps. Attaching runs Awake and OnEnable directly, Engine::Step runs pending Start calls
 * and due timed tasks, and destroying runs OnDisable and OnDestroy. Recorder components append
 * each call to one shared list, which the tests compare with the expected sequence. Timed tasks
 * follow engine time, which tests can advance or freeze. Exceptions from Start, timed tasks and
 * quit steps must end up in the log without stopping the remaining work.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <lumora/platform/engine/application.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/scene.h>

#include "log_capture.h"

namespace {

using plexa::Component;
using plexa::Engine;

// Shared by all recorders, so it shows the order across components but not which one ran. The
// fixture empties it before each test, and some tests clear it again to drop the steps of
// attaching.
std::vector<std::string> gSteps;

class Recorder : public Component {
 public:
  std::string tag = "r";

 protected:
  void Awake() override { gSteps.push_back("Awake"); }
  void Start() override { gSteps.push_back("Start"); }
  void OnEnable() override { gSteps.push_back("OnEnable"); }
  void OnDisable() override { gSteps.push_back("OnDisable"); }
  void OnDestroy() override { gSteps.push_back("OnDestroy"); }
  void OnApplicationQuit() override { gSteps.push_back("OnApplicationQuit"); }
};

class Other : public Component {};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { gSteps.clear(); }
};

TEST_F(SceneTest, ObjectsAreFoundByNameUntilDestroyed) {
  auto a = plexa::CreateObject("Main Camera");
  auto b = plexa::CreateObject("Main Camera");
  EXPECT_EQ(plexa::FindObject("Main Camera"), a);  // the oldest of equal names
  EXPECT_EQ(plexa::FindObject("main camera"), nullptr);
  plexa::Destroy(a);
  EXPECT_FALSE(plexa::IsAlive(a));
  EXPECT_EQ(plexa::FindObject("Main Camera"), b);
  plexa::Destroy(a);  // destroying twice is harmless
  // Created while b is alive, so lookup must keep returning b. Reusing the name must not move the
  // newest object to the front.
  auto c = plexa::CreateObject("Main Camera");
  EXPECT_EQ(plexa::FindObject("Main Camera"), b);  // still the oldest live one
  plexa::Destroy(b);
  // With a and b gone, the name has to pass on to the next living object of that name.
  EXPECT_EQ(plexa::FindObject("Main Camera"), c);
  plexa::Destroy(c);
  EXPECT_EQ(plexa::FindObject("Main Camera"), nullptr);
  auto d = plexa::CreateObject("Main Camera");
  EXPECT_EQ(plexa::FindObject("Main Camera"), d);
  // A null pointer counts as not alive, so callers can ask without a separate null check.
  EXPECT_FALSE(plexa::IsAlive(std::shared_ptr<plexa::SceneObject>()));
}

TEST_F(SceneTest, SceneLoadKeepsOnlyPersistentObjects) {
  auto kept = plexa::CreateObject("GlobalMono");
  kept->DontDestroyOnLoad();
  auto dropped = plexa::CreateObject("Panel");
  auto component = dropped->AddComponent<Recorder>();
  plexa::LoadScene();
  EXPECT_TRUE(plexa::IsAlive(kept));
  EXPECT_FALSE(plexa::IsAlive(dropped));
  // Loading a scene destroys the components along with their object, even while the test still
  // holds pointers to them.
  EXPECT_FALSE(plexa::IsAlive(std::static_pointer_cast<Component>(component)));
  EXPECT_EQ(plexa::FindObject("Panel"), nullptr);
}

TEST_F(SceneTest, ComponentStepsRunInEngineOrder) {
  auto object = plexa::CreateObject("o");
  auto c = object->AddComponent<Recorder>();
  // No step has run yet, so both calls happened inside AddComponent; Start waits for the first
  // frame.
  EXPECT_EQ(gSteps, (std::vector<std::string>{"Awake", "OnEnable"}));
  Engine::Step();
  Engine::Step();  // Start runs once, on the first frame after attaching
  c->SetEnabled(false);
  c->SetEnabled(false);  // no change, no step
  c->SetEnabled(true);
  // The component is enabled at this point, which is why OnDisable comes before OnDestroy in the
  // list below.
  plexa::Destroy(std::static_pointer_cast<Component>(c));
  EXPECT_EQ(gSteps, (std::vector<std::string>{"Awake", "OnEnable", "Start", "OnDisable", "OnEnable",
                                              "OnDisable", "OnDestroy"}));
  EXPECT_FALSE(c->IsAlive());
  EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
}

// Disabling before the first frame postpones Start and does not cancel it: none in the first step,
// one in the step after enabling.
TEST_F(SceneTest, DisabledComponentStartsWhenEnabled) {
  auto c = plexa::CreateObject("o")->AddComponent<Recorder>();
  c->SetEnabled(false);
  Engine::Step();
  EXPECT_EQ(std::count(gSteps.begin(), gSteps.end(), "Start"), 0);
  c->SetEnabled(true);
  Engine::Step();
  EXPECT_EQ(std::count(gSteps.begin(), gSteps.end(), "Start"), 1);
}

TEST_F(SceneTest, ComponentsAreFetchedByType) {
  auto object = plexa::CreateObject("o");
  EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
  auto r = object->AddComponent<Recorder>();
  auto o = object->AddComponent<Other>();
  EXPECT_EQ(object->GetComponent<Recorder>(), r);
  EXPECT_EQ(object->GetComponent<Other>(), o);
  // Both components match the base type, and the one attached first is returned.
  EXPECT_EQ(object->GetComponent<Component>(), r);
  EXPECT_EQ(r->gameObject(), object);
  EXPECT_EQ(object->Components().size(), 2u);
}

TEST_F(SceneTest, DestroyingTheObjectMakesItsComponentsAbsent) {
  auto object = plexa::CreateObject("o");
  std::shared_ptr<Component> c = object->AddComponent<Recorder>();
  plexa::Destroy(object);
  EXPECT_FALSE(plexa::IsAlive(c));
  EXPECT_EQ(gSteps, (std::vector<std::string>{"Awake", "OnEnable", "OnDisable", "OnDestroy"}));
  // The component can still be asked for its object after the destruction, but what it returns no
  // longer counts as alive.
  EXPECT_FALSE(plexa::IsAlive(c->gameObject()));
}

TEST_F(SceneTest, ApplicationQuitReachesEveryLiveComponentOnce) {
  plexa::CreateObject("a")->AddComponent<Recorder>();
  auto b = plexa::CreateObject("b")->AddComponent<Recorder>();
  // A disabled component is still told about the quit. Two components and two Quit calls give two
  // entries, not four.
  b->SetEnabled(false);
  gSteps.clear();
  plexa::Application::Quit();
  plexa::Application::Quit();
  EXPECT_TRUE(plexa::Application::IsQuitting());
  EXPECT_EQ(gSteps, (std::vector<std::string>{"OnApplicationQuit", "OnApplicationQuit"}));
}

class FailsToQuit : public Component {
 protected:
  void OnApplicationQuit() override { throw std::runtime_error("quit failed"); }
};

TEST_F(SceneTest, AQuitStepThatThrowsIsLoggedAndTheOthersStillRun) {
  lumora::testing::LogCapture log;
  plexa::CreateObject("first")->AddComponent<FailsToQuit>();
  auto second = plexa::CreateObject("second");
  second->AddComponent<FailsToQuit>();
  // Placed after a failing component on the same object and after another failing object, so its
  // entry proves that neither exception ended the round.
  second->AddComponent<Recorder>();
  gSteps.clear();
  EXPECT_NO_THROW(plexa::Application::Quit());
  EXPECT_TRUE(plexa::Application::IsQuitting());
  EXPECT_EQ(gSteps, std::vector<std::string>{"OnApplicationQuit"});
  ASSERT_EQ(log.Entries().size(), 2u);
  for (const auto& entry : log.Entries()) {
    EXPECT_EQ(entry.message, "OnApplicationQuit threw: quit failed");
    EXPECT_EQ(entry.type, plexa::LogType::Exception);
  }
}

class Timed : public Component {};

// Tasks run by due time and, when that is equal, in the order they were added. At about 150 ms
// both 100 ms tasks are due although the 200 ms task was added first; at about 250 ms that one
// follows. The task of the destroyed component never runs.
TEST_F(SceneTest, TimedTasksRunWhenDueOnTheMainThreadAndDieWithTheComponent) {
  std::vector<std::string> ran;
  auto object = plexa::CreateObject("t");
  auto keep = object->AddComponent<Timed>();
  auto gone = object->AddComponent<Timed>();
  keep->Invoke(std::chrono::milliseconds(200), [&] { ran.push_back("late"); });
  keep->Invoke(std::chrono::milliseconds(100), [&] { ran.push_back("early"); });
  keep->Invoke(std::chrono::milliseconds(100), [&] { ran.push_back("early2"); });
  gone->Invoke(std::chrono::milliseconds(100), [&] { ran.push_back("gone"); });
  Engine::Step();
  EXPECT_TRUE(ran.empty());
  plexa::Destroy(std::static_pointer_cast<Component>(gone));
  plexa::Time::AdvanceForTesting(std::chrono::milliseconds(150));
  Engine::Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"early", "early2"}));
  plexa::Time::AdvanceForTesting(std::chrono::milliseconds(100));
  Engine::Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"early", "early2", "late"}));
}

// While time is frozen, even 1000 steps do not bring a task closer to being due. At 99 ms it still
// waits, and at exactly 100 ms it runs, so a task is due when the clock reaches its time, not
// after it.
TEST_F(SceneTest, FrozenTimeMovesOnlyWhenTheTestMovesIt) {
  plexa::Time::FreezeForTesting();
  const auto frozen = plexa::Time::Now();
  std::vector<std::string> ran;
  auto timed = plexa::CreateObject("t")->AddComponent<Timed>();
  timed->Invoke(std::chrono::milliseconds(100), [&] { ran.push_back("due"); });
  for (int i = 0; i < 1000; ++i) Engine::Step();
  EXPECT_EQ(plexa::Time::Now(), frozen);
  plexa::Time::AdvanceForTesting(std::chrono::milliseconds(99));
  Engine::Step();
  EXPECT_TRUE(ran.empty());
  plexa::Time::AdvanceForTesting(std::chrono::milliseconds(1));
  Engine::Step();
  EXPECT_EQ(ran, std::vector<std::string>{"due"});
  EXPECT_EQ(plexa::Time::Now() - frozen, std::chrono::milliseconds(100));
}

}  // namespace

namespace {

// Attaches a new component from its own OnDestroy, while the object is being taken apart.
class Attacher : public plexa::Component {
 protected:
  void OnDestroy() override {
    if (auto object = gameObject()) late = object->AddComponent<Recorder>();
  }

 public:
  // Static, so the test can reach the late component without holding the Attacher.
  static inline std::shared_ptr<Recorder> late;
};

TEST_F(SceneTest, ComponentAttachedWhileItsObjectIsDestroyedIsDestroyedToo) {
  auto object = plexa::CreateObject("o");
  object->AddComponent<Attacher>();
  gSteps.clear();
  plexa::Destroy(object);
  ASSERT_TRUE(Attacher::late);
  EXPECT_FALSE(Attacher::late->IsAlive());
  // Attacher records nothing and the list was cleared after it was attached, so these four steps
  // all belong to the late component: a complete life within a single Destroy call.
  EXPECT_EQ(gSteps, (std::vector<std::string>{"Awake", "OnEnable", "OnDisable", "OnDestroy"}));
}

class Thrower : public plexa::Component {
 protected:
  void Start() override { throw std::runtime_error("start failed"); }
};

TEST_F(SceneTest, AFailingStartOrTimedTaskIsLoggedAndTheRestOfTheFrameRuns) {
  lumora::testing::LogCapture log;
  auto object = plexa::CreateObject("o");
  object->AddComponent<Thrower>();
  object->AddComponent<Recorder>();
  auto timed = object->AddComponent<Timed>();
  std::vector<std::string> ran;
  // A zero delay makes the task due in the very next step, where its exception must not keep the
  // second task from running.
  timed->Invoke(std::chrono::milliseconds(0), [] { throw std::runtime_error("task failed"); });
  timed->Invoke(std::chrono::milliseconds(0), [&] { ran.push_back("second"); });
  // The longest possible delay must not wrap round into the past, which would make the task due at
  // once.
  timed->Invoke(std::chrono::milliseconds::max(), [&] { ran.push_back("never"); });
  gSteps.clear();
  Engine::Step();
  EXPECT_EQ(gSteps, std::vector<std::string>{"Start"});  // the Recorder's start still ran
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
  // The Start failure is logged before the task failure, which fixes the order within a frame:
  // starts first, timed tasks after.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Start threw: start failed",
                                                   "a timed task threw: task failed"}));
  EXPECT_EQ(log.Entries()[0].type, plexa::LogType::Exception);
}

}  // namespace

#ifndef NDEBUG
#include <thread>

namespace {

// Scene operations belong to the main thread; debug builds stop a program
// that makes one on another thread.
TEST(SceneDeathTest, SceneOperationOffTheMainThreadIsCaughtInDebugBuilds) {
  // The threadsafe style runs the test binary again for the child instead of continuing from a
  // plain fork, which suits a statement that starts a thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child has to die inside CreateObject, and its error output must contain the text below; if
  // it merely ended without that text, the test would fail.
  EXPECT_DEATH(
      {
        plexa::Engine::BindMainThread();
        std::thread([] { plexa::CreateObject("from a worker"); }).join();
      },
      "scene operation off the main thread");
}

}  // namespace
#endif
