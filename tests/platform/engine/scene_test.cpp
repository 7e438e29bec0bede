/*
 * Checks how scene objects and components live: creation, lookup by name or type, enabling,
 * destruction, scene load, quit, timed tasks and main-thread binding. Recorder components append
 * the steps they are given to gSteps, and a test compares that list with the order it expects
 * after driving the engine with Engine::Step(). Awake and OnEnable run inside AddComponent, while
 * starts, due tasks and messages from other threads wait for the next Step(). The SceneThreads
 * cases do not use the SceneTest fixture, so gSteps is not cleared for them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <lumora/platform/engine/application.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/messages.h>
#include <lumora/platform/engine/scene.h>

#include "log_capture.h"
#include "off_main_thread.h"

namespace {

using plexa::Component;
using plexa::Engine;

// One list for all Recorders: it shows the merged order of their steps but not which instance took
// each.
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
  // Made after a is gone, c must not take over the name: b is older and still alive.
  auto c = plexa::CreateObject("Main Camera");
  EXPECT_EQ(plexa::FindObject("Main Camera"), b);  // still the oldest live one
  plexa::Destroy(b);
  EXPECT_EQ(plexa::FindObject("Main Camera"), c);
  plexa::Destroy(c);
  EXPECT_EQ(plexa::FindObject("Main Camera"), nullptr);
  auto d = plexa::CreateObject("Main Camera");
  EXPECT_EQ(plexa::FindObject("Main Camera"), d);
  // A null pointer counts as not alive and may be asked about.
  EXPECT_FALSE(plexa::IsAlive(std::shared_ptr<plexa::SceneObject>()));
}

TEST_F(SceneTest, SceneLoadKeepsOnlyPersistentObjects) {
  auto kept = plexa::CreateObject("GlobalMono");
  kept->DontDestroyOnLoad();
  auto dropped = plexa::CreateObject("Panel");
  auto component = dropped->AddComponent<Recorder>();
  plexa::LoadScene();
  EXPECT_TRUE(plexa::IsAlive(kept));
  // The test still holds pointers to the object and its component, so "not alive" is a state set
  // by the scene load, not the release of memory.
  EXPECT_FALSE(plexa::IsAlive(dropped));
  EXPECT_FALSE(plexa::IsAlive(std::static_pointer_cast<Component>(component)));
  EXPECT_EQ(plexa::FindObject("Panel"), nullptr);
}

TEST_F(SceneTest, ComponentStepsRunInEngineOrder) {
  auto object = plexa::CreateObject("o");
  auto c = object->AddComponent<Recorder>();
  EXPECT_EQ(gSteps, (std::vector<std::string>{"Awake", "OnEnable"}));
  Engine::Step();
  Engine::Step();  // Start runs once, on the first frame after attaching
  c->SetEnabled(false);
  c->SetEnabled(false);  // no change, no step
  c->SetEnabled(true);
  plexa::Destroy(std::static_pointer_cast<Component>(c));
  // Start appears once though the component was enabled again after it, and destroying an enabled
  // component disables it first, hence the second OnDisable before OnDestroy.
  EXPECT_EQ(gSteps, (std::vector<std::string>{"Awake", "OnEnable", "Start", "OnDisable", "OnEnable",
                                              "OnDisable", "OnDestroy"}));
  EXPECT_FALSE(c->IsAlive());
  EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
}

TEST_F(SceneTest, DisabledComponentStartsWhenEnabled) {
  auto c = plexa::CreateObject("o")->AddComponent<Recorder>();
  // Disabled before its first frame, the component has its Start put off, not dropped: it comes
  // with the first Step() after enabling.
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
  // Recorder and Other are both Components, so asking for the base type matches either; the one
  // attached first is returned.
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
  // Holds whether gameObject() gives null or the dead object, since IsAlive answers false for
  // both.
  EXPECT_FALSE(plexa::IsAlive(c->gameObject()));
}

TEST_F(SceneTest, ApplicationQuitReachesEveryLiveComponentOnce) {
  // Nothing here keeps the object or its component, yet the component must get its quit step, so
  // the scene has to hold them itself.
  plexa::CreateObject("a")->AddComponent<Recorder>();
  auto b = plexa::CreateObject("b")->AddComponent<Recorder>();
  b->SetEnabled(false);
  gSteps.clear();
  plexa::Application::Quit();
  plexa::Application::Quit();
  EXPECT_TRUE(plexa::Application::IsQuitting());
  // Two entries for two components: the disabled one is told as well, and the second Quit() adds
  // nothing, or there would be four.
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
  // Attached after a component that throws on the same object, so it is reached only if the
  // failure is caught per component and not per object.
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

TEST_F(SceneTest, TimedTasksRunWhenDueOnTheMainThreadAndDieWithTheComponent) {
  std::vector<std::string> ran;
  auto object = plexa::CreateObject("t");
  auto keep = object->AddComponent<Timed>();
  auto gone = object->AddComponent<Timed>();
  // Asked for first but due last, so the running order has to come from the due times. "early" and
  // "early2" are due together and must keep the order in which they were asked for.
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

TEST_F(SceneTest, FrozenTimeMovesOnlyWhenTheTestMovesIt) {
  plexa::Time::FreezeForTesting();
  const auto frozen = plexa::Time::Now();
  std::vector<std::string> ran;
  auto timed = plexa::CreateObject("t")->AddComponent<Timed>();
  timed->Invoke(std::chrono::milliseconds(100), [&] { ran.push_back("due"); });
  // With time frozen, a thousand frames must add nothing to the clock, however long they really
  // take.
  for (int i = 0; i < 1000; ++i) Engine::Step();
  EXPECT_EQ(plexa::Time::Now(), frozen);
  plexa::Time::AdvanceForTesting(std::chrono::milliseconds(99));
  Engine::Step();
  EXPECT_TRUE(ran.empty());
  // 99 + 1 = 100 ms: a task runs when the clock reaches its due time exactly, not only once it has
  // passed it.
  plexa::Time::AdvanceForTesting(std::chrono::milliseconds(1));
  Engine::Step();
  EXPECT_EQ(ran, std::vector<std::string>{"due"});
  EXPECT_EQ(plexa::Time::Now() - frozen, std::chrono::milliseconds(100));
}

}  // namespace

namespace {

// Attaches a Recorder from inside its own destruction, when the object is already being torn down.
// The Recorder is kept in a static member because the test reads it after the Attacher has been
// destroyed.
class Attacher : public plexa::Component {
 protected:
  void OnDestroy() override {
    if (auto object = gameObject()) late = object->AddComponent<Recorder>();
  }

 public:
  static inline std::shared_ptr<Recorder> late;
};

TEST_F(SceneTest, ComponentAttachedWhileItsObjectIsDestroyedIsDestroyedToo) {
  auto object = plexa::CreateObject("o");
  object->AddComponent<Attacher>();
  gSteps.clear();
  plexa::Destroy(object);
  ASSERT_TRUE(Attacher::late);
  EXPECT_FALSE(Attacher::late->IsAlive());
  // The late Recorder goes through its whole life inside Destroy(); there is no Start because no
  // frame runs in between.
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
  timed->Invoke(std::chrono::milliseconds(0), [] { throw std::runtime_error("task failed"); });
  timed->Invoke(std::chrono::milliseconds(0), [&] { ran.push_back("second"); });
  // Added plainly to the current time, the largest delay could overflow and wrap into the past,
  // making the task due at once; it has to stay pending instead.
  timed->Invoke(std::chrono::milliseconds::max(), [&] { ran.push_back("never"); });
  gSteps.clear();
  Engine::Step();
  EXPECT_EQ(gSteps, std::vector<std::string>{"Start"});  // the Recorder's start still ran
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
  // The order of the lines also shows that a frame runs starts before timed tasks.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Start threw: start failed",
                                                   "a timed task threw: task failed"}));
  EXPECT_EQ(log.Entries()[0].type, plexa::LogType::Exception);
}

}  // namespace

namespace {

using lumora::testing::OffTheMainThread;
using lumora::testing::RefusalOffTheMainThread;

// Keeps the texts sent to OnText; for another method name it returns false and records nothing.
class Listener : public Component {
 public:
  std::vector<std::string> got;
  bool ReceiveMessage(std::string_view method, const std::string& text) override {
    if (method != "OnText") return false;
    got.push_back(text);
    return true;
  }
};

// Scene operations belong to the main thread: made on another one they are
// refused with the operation's name and change nothing; the doors meant for
// other threads (SendMessage, the log) stay open.
TEST(SceneThreads, SceneOperationsOffTheMainThreadAreRefused) {
  Engine::BindMainThread();
  auto object = plexa::CreateObject("Kept");
  auto component = object->AddComponent<Recorder>();
  auto listener = object->AddComponent<Listener>();
  auto other = plexa::CreateObject("Other");
  struct Case {
    std::string operation;
    std::function<void()> call;
  };
  // Calls that change something would leave a trace for the checks after the loop: a third object,
  // a third component, the name "task" in gSteps, or the quitting flag set.
  const Case cases[] = {
      {"plexa::CreateObject", [] { plexa::CreateObject("from a worker"); }},
      {"plexa::FindObject", [] { plexa::FindObject("Kept"); }},
      {"plexa::AllObjects", [] { plexa::AllObjects(); }},
      {"plexa::SceneObject::AddComponent", [&] { object->AddComponent<Other>(); }},
      {"plexa::SceneObject::GetComponent", [&] { object->GetComponent<Recorder>(); }},
      {"plexa::SceneObject::Components", [&] { object->Components(); }},
      {"plexa::SceneObject::IsAlive", [&] { plexa::IsAlive(object); }},
      {"plexa::SceneObject::DontDestroyOnLoad", [&] { other->DontDestroyOnLoad(); }},
      {"plexa::SceneObject::IsPersistent", [&] { other->IsPersistent(); }},
      {"plexa::Component::SetEnabled", [&] { component->SetEnabled(false); }},
      {"plexa::Component::Invoke",
       [&] { component->Invoke(std::chrono::milliseconds(0), [] { gSteps.push_back("task"); }); }},
      {"plexa::Destroy (a component)", [&] { plexa::Destroy(component); }},
      {"plexa::Destroy (a scene object)", [&] { plexa::Destroy(object); }},
      {"plexa::LoadScene", [] { plexa::LoadScene(); }},
      {"plexa::Application::Quit", [] { plexa::Application::Quit(); }},
      {"plexa::Engine::Step", [] { Engine::Step(); }},
      {"plexa::Engine::GuiPass", [] { Engine::GuiPass(); }},
  };
  Engine::Step();  // the components' starts
  gSteps.clear();
  for (const Case& c : cases) {
    EXPECT_EQ(RefusalOffTheMainThread(c.call), OffTheMainThread(c.operation));
  }
  Engine::Step();
  // The streamed front() is evaluated only when the check fails, that is, when gSteps has an
  // entry, so it is not called on an empty vector.
  EXPECT_TRUE(gSteps.empty()) << gSteps.front();
  EXPECT_EQ(plexa::AllObjects().size(), 2u);
  EXPECT_EQ(object->Components().size(), 2u);
  EXPECT_FALSE(other->IsPersistent());
  EXPECT_TRUE(component->Enabled());
  EXPECT_FALSE(plexa::Application::IsQuitting());

  // Created after the refused calls, so it holds only what the worker below logs.
  lumora::testing::LogCapture log;
  EXPECT_EQ(RefusalOffTheMainThread([] {
              plexa::SendMessage("Kept", "OnText", "from a worker");
              plexa::Log::Warning("logged by a worker");
            }),
            "<no refusal>");
  Engine::Step();
  EXPECT_EQ(listener->got, std::vector<std::string>{"from a worker"});
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"logged by a worker"});
}

// Nothing another thread does before the engine starts binds its main
// thread: a worker that logs, sends a message and asks whether it is the
// main thread leaves the binding to the thread that makes the first engine
// call, and a timed task asked for there is refused, not bound.
TEST(SceneThreads, AWorkerBeforeTheFirstEngineCallTakesNoMainThread) {
  lumora::testing::LogCapture log;
  // Starts as true, so false below can only have come from the worker's own answer.
  bool workerWasMain = true;
  std::string invokeRefusal;
  // Made without an object because CreateObject would be an engine call and bind this thread
  // before the worker runs.
  auto orphan = std::make_shared<Recorder>();
  std::thread([&] {
    plexa::Log::Info("logged by a worker before the engine starts");
    plexa::SendMessage("Kept", "OnText", "sent before the engine starts");
    workerWasMain = Engine::IsMainThread();
    invokeRefusal = RefusalOffTheMainThread(
        [&] { orphan->Invoke(std::chrono::milliseconds(0), [] { gSteps.push_back("task"); }); });
  }).join();
  EXPECT_FALSE(workerWasMain);
  EXPECT_EQ(invokeRefusal, OffTheMainThread("plexa::Component::Invoke"));
  EXPECT_FALSE(Engine::IsMainThread());
  auto object = plexa::CreateObject("Kept");  // the first engine call: binds this thread
  auto listener = object->AddComponent<Listener>();
  EXPECT_TRUE(Engine::IsMainThread());
  Engine::Step();
  // The message was sent before "Kept" was created, so the name is looked up when the message is
  // delivered, not when it is sent.
  EXPECT_EQ(listener->got, std::vector<std::string>{"sent before the engine starts"});
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"logged by a worker before the engine starts"});
}

// The binding is the thread's own: once the main thread has ended, threads
// that the system gives its id are not the main thread, and neither are
// threads after a worker that only logged.
TEST(SceneThreads, NoLaterThreadInheritsTheMainThread) {
  std::thread([] {
    Engine::BindMainThread();
    plexa::Log::Info("the main thread, which then ends");
  }).join();
  std::thread([] { plexa::Log::Info("a worker that logs"); }).join();
  int passed = 0;
  for (int i = 0; i < 20; ++i) {
    // Each thread is joined before the next starts, so the system may hand the same id out again,
    // and passed needs no lock.
    std::thread([&] { passed += Engine::IsMainThread() ? 1 : 0; }).join();
  }
  EXPECT_EQ(passed, 0);
  EXPECT_FALSE(Engine::IsMainThread());
  EXPECT_EQ(RefusalOffTheMainThread([] {}), "<no refusal>");
  // A thread has been bound before, so this call does not bind as a first engine call would; it
  // throws until BindMainThread() moves the binding here.
  EXPECT_THROW(Engine::Step(), std::logic_error);
  Engine::BindMainThread();
  EXPECT_NO_THROW(Engine::Step());
}

}  // namespace
