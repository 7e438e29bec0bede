// Threads: attach on demand, attach guards, detach at thread end, and class
// loading from threads the VM did not start.

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <lumora/platform/java/java.h>

#include "java/java_test.h"

namespace {

using plexa::java::Class;
using plexa::java::Object;

// The name native threads get when the bridge attaches them.
constexpr const char* kAttachedName = "plexa-native";

class JavaThreadTest : public lumora::testing::JavaTest {
 protected:
  static int AttachedThreads() {
    return Class::ForName("plexa.test.Threads")
        .CallStatic<std::int32_t>("countNamed", kAttachedName);
  }
  static bool Attached() {
    JNIEnv* env = nullptr;
    return plexa::java::Vm::Get().Raw()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) ==
           JNI_OK;
  }
};

TEST_F(JavaThreadTest, ANativeThreadIsAttachedOnDemandAndDetachedWhenItEnds) {
  ASSERT_EQ(AttachedThreads(), 0);
  int duringThread = -1;
  bool attachedBefore = true;
  std::thread worker([&] {
    attachedBefore = Attached();
    const Object counter = Object::New("plexa.test.Counter");
    counter.Call("increment");
    duringThread = AttachedThreads();
  });
  worker.join();
  EXPECT_FALSE(attachedBefore);
  EXPECT_EQ(duringThread, 1);
  EXPECT_EQ(AttachedThreads(), 0);
}

TEST_F(JavaThreadTest, GuardsNestAndDetachOnlyWhatTheyAttached) {
  bool outerAttached = false, innerAttached = true, attachedAfterInner = false,
       attachedAfterOuter = true;
  std::thread worker([&] {
    {
      plexa::java::AttachGuard outer;
      outerAttached = outer.Attached();
      {
        plexa::java::AttachGuard inner;
        innerAttached = inner.Attached();
        Object::New("plexa.test.Counter").Call("increment");
      }
      attachedAfterInner = Attached();
    }
    attachedAfterOuter = Attached();
  });
  worker.join();
  EXPECT_TRUE(outerAttached);
  EXPECT_FALSE(innerAttached);
  EXPECT_TRUE(attachedAfterInner);
  EXPECT_FALSE(attachedAfterOuter);
  EXPECT_EQ(AttachedThreads(), 0);

  // On a thread that is attached already (this one) a guard is a no-op.
  {
    plexa::java::AttachGuard guard;
    EXPECT_FALSE(guard.Attached());
  }
  EXPECT_TRUE(Attached());
}

TEST_F(JavaThreadTest, HandlesCrossThreadsAndClassesResolveFromEveryThread) {
  const Object shared = Object::New("plexa.test.Counter");
  constexpr int kThreads = 8;
  constexpr int kCalls = 500;
  std::atomic<int> failures{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      try {
        // A class no other thread has named yet, and a cached one.
        const Object inner = Object::New("plexa.test.Calls$Inner");
        for (int i = 0; i < kCalls; ++i) {
          if (inner.Call<std::optional<std::string>>("hello", std::to_string(t)) !=
              "hello " + std::to_string(t)) {
            ++failures;
          }
          Class::ForName("plexa.test.Calls").CallStatic<std::int32_t>("add", t, i);
          // One handle, resolved by whichever thread comes first, called by all.
          static const plexa::java::StaticMethod<std::int32_t(std::int32_t, std::int32_t)> add(
              Class::ForName("plexa.test.Calls"), "add");
          if (add(t, i) != t + i) ++failures;
        }
        // A handle made on this thread, dropped on another.
        shared.Call<std::int32_t>("add", 1);
      } catch (...) {
        ++failures;
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(shared.Call<std::int32_t>("get"), kThreads);
  EXPECT_EQ(AttachedThreads(), 0);
}

TEST_F(JavaThreadTest, AHandleReleasedOnAnotherThreadFreesItsReference) {
  Object made;
  std::thread maker([&] { made = Object::New("plexa.test.Counter"); });
  maker.join();
  ASSERT_FALSE(made.IsNull());
  EXPECT_EQ(made.Call<std::int32_t>("add", 2), 2);
  std::thread dropper([moved = std::move(made)]() mutable { moved = Object(); });
  dropper.join();
  EXPECT_EQ(AttachedThreads(), 0);
}

}  // namespace
