/*
 * Checks handler equality, ordered raising, removal and scoped connections of a handler list,
 * first on one thread and then under races. Most single-threaded tests register handlers that
 * append a text such as A7 to one shared log, then compare the log with the expected order of
 * calls. Free functions can capture nothing, so they reach the log through a global pointer that
 * the fixture sets for the length of a test. The racing tests that count calls use atomics
 * instead, since the log has no lock. Targets are held by shared pointers, and weak pointers show
 * when the last handler has let go of them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <lumora/platform/events/event.h>
#include <lumora/platform/events/handler_list.h>

namespace {

using plexa::Handler;
using plexa::HandlerList;
using IntHandler = Handler<void(int)>;
using IntList = HandlerList<void(int)>;

// Null outside HandlerListTest. A plain TEST may bind Target or Listener members but must not
// raise them, or the push would go through a null pointer.
std::vector<std::string>* gCalls = nullptr;

void FreeA(int v) { gCalls->push_back("A" + std::to_string(v)); }
void FreeB(int v) { gCalls->push_back("B" + std::to_string(v)); }

// Two members with the same signature let a test vary the function while the object stays the
// same, and the name in the log tells which object was called.
struct Target {
  explicit Target(std::string n) : name(std::move(n)) {}
  void On(int v) { gCalls->push_back(name + ".On" + std::to_string(v)); }
  void Other(int v) { gCalls->push_back(name + ".Other" + std::to_string(v)); }
  std::string name;
};

// An object seen through either of two polymorphic bases: the Listener part
// does not sit at the object's own address.
struct Counted {
  // The virtual destructor and the field give this base a size of its own, which pushes the
  // Listener part of Both away from the start of the object.
  virtual ~Counted() = default;
  long count = 0;
};
struct Listener {
  virtual ~Listener() = default;
  void Heard(int v) { gCalls->push_back("heard" + std::to_string(v)); }
};
struct Both : Counted, Listener {};

class HandlerListTest : public ::testing::Test {
 protected:
  // The fixture is built afresh for each test, so the log starts out empty; only tests that reuse
  // it midway have to clear it.
  void SetUp() override { gCalls = &calls; }
  void TearDown() override { gCalls = nullptr; }
  std::vector<std::string> calls;
};

TEST_F(HandlerListTest, EqualityFollowsTargetAndFunction) {
  auto t1 = std::make_shared<Target>("t1");
  auto t2 = std::make_shared<Target>("t2");
  auto lambda = IntHandler::Of([](int) {});
  // A callable offers no target or function address to compare, so equality comes from copying:
  // the copy equals its source, while a second Of call on the same text gives a different handler.
  auto lambdaCopy = lambda;
  auto sameLooking = IntHandler::Of([](int) {});

  struct Case {
    const char* what;
    IntHandler a, b;
    bool equal;
  };
  const Case cases[] = {
      {"free function with itself", IntHandler(&FreeA), IntHandler(&FreeA), true},
      {"two free functions", IntHandler(&FreeA), IntHandler(&FreeB), false},
      {"member on same target", IntHandler::Bind(t1, &Target::On),
       IntHandler::Bind(t1, &Target::On), true},
      {"member on other target", IntHandler::Bind(t1, &Target::On),
       IntHandler::Bind(t2, &Target::On), false},
      {"other member on same target", IntHandler::Bind(t1, &Target::On),
       IntHandler::Bind(t1, &Target::Other), false},
      {"lambda with its copy", lambda, lambdaCopy, true},
      {"two lambdas of the same text", lambda, sameLooking, false},
      {"free function against lambda", IntHandler(&FreeA), lambda, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << c.what;
}

TEST_F(HandlerListTest, TheSameObjectSeenThroughAnotherBaseIsTheSameTarget) {
  auto both = std::make_shared<Both>();
  std::shared_ptr<Listener> asListener = both;
  // Guards the premise of the test: with equal addresses, a plain comparison of pointers would
  // pass too and the checks below would prove nothing.
  ASSERT_NE(static_cast<const void*>(asListener.get()), static_cast<const void*>(both.get()));
  const auto viaBoth = IntHandler::Bind(both, &Listener::Heard);
  const auto viaListener = IntHandler::Bind(asListener, &Listener::Heard);
  EXPECT_TRUE(viaBoth == viaListener);
  EXPECT_FALSE(viaBoth == IntHandler::Bind(std::make_shared<Both>(), &Listener::Heard));

  // Remove goes by the same equality, so a handler bound through one base has to take out the
  // entry added through the other.
  IntList list;
  list.Add(viaBoth);
  list.Remove(viaListener);
  list.Raise(1);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(list.Empty());
}

// Nothing empty is ever made into a handler, so no list holds one and the
// list goes on working after the refusal.
TEST_F(HandlerListTest, AHandlerWithNothingToCallIsRefusedWhereItIsMade) {
  const struct {
    const char* what;
    // Each attempt builds its handler inside the call, so the exception arises under EXPECT_THROW
    // and not while the table is being set up.
    std::function<void(IntList&)> attempt;
  } cases[] = {
      {"null free function", [](IntList& l) { l.Add(static_cast<void (*)(int)>(nullptr)); }},
      {"nullptr", [](IntList& l) { l.Add(nullptr); }},
      {"null function pointer as a callable",
       [](IntList& l) { l.Add(IntHandler::Of(static_cast<void (*)(int)>(nullptr))); }},
      {"empty std::function",
       [](IntList& l) { l.Add(IntHandler::Of(std::function<void(int)>())); }},
      {"empty target",
       [](IntList& l) { l.Add(IntHandler::Bind(std::shared_ptr<Target>(), &Target::On)); }},
      {"null member function",
       [](IntList& l) {
         l.Add(IntHandler::Bind(std::make_shared<Target>("t"),
                                static_cast<void (Target::*)(int)>(nullptr)));
       }},
      {"empty target by subscription",
       [](IntList& l) {
         // The exception leaves before the connection is initialised, so there is nothing to
         // disconnect and the list must stay as it was.
         const auto connection =
             l.Subscribe(IntHandler::Bind(std::shared_ptr<Target>(), &Target::On));
       }},
  };
  for (const auto& c : cases) {
    IntList list;
    // One good entry goes in first: a size of 1 and a log of A1 afterwards show that the refused
    // handler added nothing and disturbed nothing.
    list.Add(&FreeA);
    EXPECT_THROW(c.attempt(list), std::invalid_argument) << c.what;
    EXPECT_EQ(list.Size(), 1u) << c.what;
    calls.clear();
    list.Raise(1);
    EXPECT_EQ(calls, std::vector<std::string>{"A1"}) << c.what;
  }
}

TEST_F(HandlerListTest, RaiseCallsInOrderOfAdding) {
  IntList list;
  auto t = std::make_shared<Target>("t");
  list.Add(&FreeA);
  list.Add(IntHandler::Bind(t, &Target::On));
  list.Add(&FreeB);
  list.Add(&FreeA);  // the same handler twice runs twice
  list.Raise(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"A7", "t.On7", "B7", "A7"}));
}

TEST_F(HandlerListTest, EmptyRaiseDoesNothing) {
  IntList list;
  list.Raise(1);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(list.Empty());
}

TEST_F(HandlerListTest, RemoveTakesOutTheLastEqualEntry) {
  IntList list;
  list.Add(&FreeA);
  list.Add(&FreeB);
  list.Add(&FreeA);
  list.Add(&FreeB);
  // From A B A B this takes out the third entry and leaves A B B. Taking out the first would leave
  // B A B, and the raise would log B1 A1 B1.
  list.Remove(&FreeA);
  list.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"A1", "B1", "B1"}));

  calls.clear();
  list.Remove(IntHandler::Of([](int) {}));  // not registered: unchanged
  list.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"A2", "B2", "B2"}));
}

TEST_F(HandlerListTest, RemoveByAnEqualBoundHandler) {
  IntList list;
  auto t = std::make_shared<Target>("t");
  list.Add(IntHandler::Bind(t, &Target::On));
  list.Remove(IntHandler::Bind(t, &Target::On));  // a distinct but equal object
  EXPECT_TRUE(list.Empty());
}

TEST_F(HandlerListTest, RaiseUsesTheSnapshotTakenWhenItBegan) {
  IntList list;
  auto late = IntHandler::Of([this](int v) { calls.push_back("late" + std::to_string(v)); });
  list.Add(IntHandler::Of([&](int v) {
    calls.push_back("first" + std::to_string(v));
    list.Remove(&FreeB);  // placed after this one: still runs in this raise
    list.Add(late);       // added during the raise: runs from the next one
  }));
  list.Add(&FreeB);
  list.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first1", "B1"}));
  calls.clear();
  // The first handler runs again and adds late a second time, but that entry waits for a third
  // raise, so late2 is logged once. FreeB is already gone, and removing it again changes nothing.
  list.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first2", "late2"}));
}

TEST_F(HandlerListTest, ThrowingHandlerEndsTheRaiseAndReachesTheRaiser) {
  IntList list;
  list.Add(&FreeA);
  list.Add(IntHandler::Of([](int) { throw std::runtime_error("boom"); }));
  list.Add(&FreeB);
  // The log ends at A3: the handler before the throwing one has run, and the one after it is not
  // reached.
  EXPECT_THROW(list.Raise(3), std::runtime_error);
  EXPECT_EQ(calls, (std::vector<std::string>{"A3"}));
}

TEST_F(HandlerListTest, BoundHandlerKeepsItsTargetAlive) {
  IntList list;
  std::weak_ptr<Target> weak;
  {
    auto t = std::make_shared<Target>("kept");
    weak = t;
    list.Add(IntHandler::Bind(t, &Target::On));
  }
  // The local owner went out of scope with the block, so the bound handler in the list is what
  // keeps the target now.
  ASSERT_FALSE(weak.expired());
  list.Raise(5);
  EXPECT_EQ(calls, (std::vector<std::string>{"kept.On5"}));
  // The temporary handler made from weak.lock() owns the target too, but it ends with this
  // statement, so the check below sees whether the list has released its own hold.
  list.Remove(IntHandler::Bind(weak.lock(), &Target::On));
  EXPECT_TRUE(weak.expired());
}

TEST_F(HandlerListTest, NestedRaiseAfterAChangeSeesTheChangeAndTheOuterRaiseDoesNot) {
  IntList list;
  int depth = 0;
  list.Add(IntHandler::Of([&](int v) {
    calls.push_back("outer" + std::to_string(v));
    // True for the first call alone. Without this guard the nested raise would call this handler
    // again and nest without end.
    if (depth++ == 0) {
      list.Add(&FreeB);
      list.Raise(v + 1);  // sees FreeB
    }
  }));
  list.Add(&FreeA);
  list.Raise(1);
  // The outer raise began with two handlers. Its first logs outer1, adds FreeB and raises 2 over
  // three handlers, giving outer2, A2, B2; then the outer snapshot goes on with A1 and has no B1.
  EXPECT_EQ(calls, (std::vector<std::string>{"outer1", "outer2", "A2", "B2", "A1"}));
}

TEST_F(HandlerListTest, AHandlerMayDestroyTheListItIsRaisedFrom) {
  auto list = std::make_unique<IntList>();
  // The owning pointer is captured by reference, so the list is already destroyed when the raise
  // comes to FreeA.
  list->Add(IntHandler::Of([&](int) { list.reset(); }));
  list->Add(&FreeA);
  list->Raise(1);  // the raise walks its own snapshot to the end
  EXPECT_EQ(calls, std::vector<std::string>{"A1"});
  EXPECT_EQ(list, nullptr);
}

TEST_F(HandlerListTest, ASelfRemovingHandlerReleasesItsTargetOnceTheRaiseEnds) {
  IntList list;
  std::weak_ptr<Target> weak;
  {
    auto target = std::make_shared<Target>("once");
    weak = target;
    const auto bound = IntHandler::Bind(target, &Target::On);
    list.Add(bound);
    // The remover captures its own copy of bound, and that copy owns the target as well. Taking
    // bound out of the list is therefore not enough to release it.
    list.Add(IntHandler::Of([&list, bound](int) { list.Remove(bound); }));
  }
  list.Raise(1);
  EXPECT_EQ(calls, std::vector<std::string>{"once.On1"});
  list.Raise(2);  // the removal took effect; the remover still holds its copy
  EXPECT_EQ(calls, std::vector<std::string>{"once.On1"});
  // The remover is the one entry left, so front() is that handler. Dropping it drops the captured
  // copy, the last owner of the target; any hold the temporary snapshot has ends with the
  // statement.
  list.Remove(list.Snapshot().front());
  EXPECT_TRUE(weak.expired());
}

TEST_F(HandlerListTest, AConnectionRemovesItsOwnEntryWhenDestroyed) {
  IntList list;
  {
    const auto connection = list.Subscribe(&FreeA);
    list.Add(&FreeB);
    // With A B A in the list, the connection must take out the first entry, so the second raise
    // logs B2 A2. Removal by equality would take the last A and log A2 B2.
    list.Add(&FreeA);  // equal to the subscribed entry, but not that entry
    list.Raise(1);
  }
  list.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"A1", "B1", "A1", "B2", "A2"}));
}

TEST_F(HandlerListTest, AConnectionMovesAndDisconnectsOnce) {
  IntList list;
  plexa::Connection held;
  {
    auto connection = list.Subscribe(&FreeA);
    held = std::move(connection);
  }  // the moved-from connection ends nothing
  list.Raise(1);
  // The right side runs first, so both subscriptions exist for a moment before the old one ends.
  // The next raise logs B2 and no A2.
  held = list.Subscribe(&FreeB);  // assigning over a connection ends its subscription
  list.Raise(2);
  held.Disconnect();
  held.Disconnect();
  list.Raise(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"A1", "B2"}));
  EXPECT_TRUE(list.Empty());
}

TEST_F(HandlerListTest, AConnectionWhoseEntryWasRemovedLeavesLaterEntriesAlone) {
  IntList list;
  auto connection = list.Subscribe(&FreeA);
  list.Remove(&FreeA);
  list.Add(&FreeA);
  // The entry this connection stood for is gone, and the FreeA in the list now is equal but was
  // added later. Disconnecting must not fall back on equality, or A1 would be missing below.
  connection.Disconnect();
  list.Raise(1);
  EXPECT_EQ(calls, std::vector<std::string>{"A1"});
}

TEST_F(HandlerListTest, AConnectionMayOutliveItsListAndKeepsNothingAlive) {
  auto list = std::make_unique<IntList>();
  std::weak_ptr<Target> weak;
  plexa::Connection connection;
  {
    auto target = std::make_shared<Target>("t");
    weak = target;
    connection = list->Subscribe(IntHandler::Bind(target, &Target::On));
  }
  list->Raise(1);
  list.reset();
  EXPECT_TRUE(weak.expired());  // the list held the target; the connection does not
  connection.Disconnect();      // nothing left to remove, nothing touched
  EXPECT_EQ(calls, std::vector<std::string>{"t.On1"});
}

TEST_F(HandlerListTest, AHandlerMayEndItsOwnSubscriptionDuringARaise) {
  IntList list;
  // Declared before the subscription because the lambda captures it by reference and must find the
  // assigned connection when it runs.
  plexa::Connection connection;
  connection = list.Subscribe(IntHandler::Of([&](int v) {
    calls.push_back("once" + std::to_string(v));
    // This removes the entry whose handler is still running. The raise works on its snapshot, so
    // FreeB still follows with B1, and the second raise logs B2 alone.
    connection.Disconnect();
  }));
  list.Add(&FreeB);
  list.Raise(1);
  list.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"once1", "B1", "B2"}));
}

// The event type names this class as its second argument, and the test raises through its static
// member instead of calling the event itself.
struct Raiser {
  static void Raise(const plexa::Event<void(int), Raiser>& event, int v) { event.Raise(v); }
};

TEST_F(HandlerListTest, AnEventSubscriptionEndsWithItsConnection) {
  plexa::Event<void(int), Raiser> event;
  {
    const auto connection = event.Subscribe(&FreeA);
    Raiser::Raise(event, 1);
  }
  Raiser::Raise(event, 2);
  EXPECT_EQ(calls, std::vector<std::string>{"A1"});
  EXPECT_TRUE(event.Empty());
}

TEST_F(HandlerListTest, ArgumentsReachHandlersUnchanged) {
  HandlerList<void(const std::string&, bool)> list;
  std::vector<std::pair<std::string, bool>> got;
  // IntHandler has the wrong signature here, so the handler type is taken from the list. The
  // lambda stores copies, because the strings made from the literals below last only until Raise
  // returns.
  list.Add(decltype(list)::HandlerType::Of(
      [&](const std::string& s, bool b) { got.emplace_back(s, b); }));
  list.Raise("60300", true);
  list.Raise("中文", false);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, bool>>{{"60300", true}, {"中文", false}}));
}

// Many threads add and remove on one list at once; no registration may be lost.
TEST(HandlerListConcurrency, RacingAddsAndRemovesLoseNothing) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 500;
  IntList list;
  std::atomic<int> sum{0};
  std::vector<IntHandler> handlers;
  // All handlers are made before the threads start, so the threads only read the vector. Each
  // comes from its own Of call and equals no other, so a Remove can hit only the entry it is meant
  // for.
  for (int i = 0; i < kThreads * kPerThread; ++i)
    handlers.push_back(IntHandler::Of([&sum](int v) { sum += v; }));
  // Each thread adds its handlers, removes every second one, and raises meanwhile.
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) list.Add(handlers[t * kPerThread + i]);
      for (int i = 0; i < kPerThread; i += 2) {
        list.Remove(handlers[t * kPerThread + i]);
        // Raising with 0 runs the handlers amid the changes but adds nothing to sum, which keeps
        // the final count exact.
        list.Raise(0);
      }
    });
  }
  for (auto& th : threads) th.join();
  // 8 threads add 500 each and remove 250 each, which leaves 2000 entries.
  EXPECT_EQ(list.Size(), static_cast<std::size_t>(kThreads * kPerThread / 2));
  list.Raise(1);
  EXPECT_EQ(sum.load(), kThreads * kPerThread / 2);
  // A thread's range starts at a multiple of 500, an even index, so the removed handlers have even
  // indices in the whole vector and the survivors odd ones.
  for (int i = 1; i < kThreads * kPerThread; i += 2) EXPECT_TRUE(list.Contains(handlers[i]));
}

}  // namespace

namespace {

// A remove on another thread releases the target at once.
TEST(HandlerListConcurrency, ARemoveOnAnotherThreadReleasesTheTarget) {
  IntList list;
  std::weak_ptr<Target> weak;
  {
    auto target = std::make_shared<Target>("t");
    weak = target;
    list.Add(IntHandler::Bind(target, &Target::Other));
  }
  // The join ends before the next statement, so the expiry check cannot run ahead of the removal.
  std::thread([&] { list.Remove(list.Snapshot().front()); }).join();
  EXPECT_TRUE(weak.expired());
}

// Subscriptions begun and ended on many threads while they raise: none is
// lost, and each connection takes out one entry.
TEST(HandlerListConcurrency, RacingSubscriptionsLoseNothing) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 300;
  IntList list;
  std::atomic<int> sum{0};
  // All subscriptions share this one handler, so their entries are equal and only the connection
  // can tell which one is its own.
  const auto h = IntHandler::Of([&sum](int v) { sum += v; });
  // One vector for each thread, sized up front, so the threads can store connections without a
  // lock.
  std::vector<std::vector<plexa::Connection>> kept(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        auto connection = list.Subscribe(h);
        if (i % 3 == 0) kept[t].push_back(std::move(connection));  // the others end at once
        list.Raise(0);
      }
    });
  for (auto& th : threads) th.join();
  // Each thread keeps the connections for i = 0, 3, up to 297, which is 100 of 300, so 800 entries
  // remain from 8 threads.
  EXPECT_EQ(list.Size(), static_cast<std::size_t>(kThreads * kPerThread / 3));
  list.Raise(1);
  EXPECT_EQ(sum.load(), kThreads * kPerThread / 3);
  threads.clear();
  // Clearing a vector destroys its connections, so the remaining 800 entries are removed by 8
  // threads at once.
  for (int t = 0; t < kThreads; ++t) threads.emplace_back([&, t] { kept[t].clear(); });
  for (auto& th : threads) th.join();
  EXPECT_TRUE(list.Empty());
}

// A connection ended on one thread while another destroys its list.
TEST(HandlerListConcurrency, AConnectionMayEndWhileItsListIsDestroyed) {
  // Whether the two sides overlap depends on scheduling, so the race is run many times with a new
  // list. There is nothing to compare: a round passes when both sides finish.
  for (int round = 0; round < 200; ++round) {
    auto list = std::make_unique<IntList>();
    plexa::Connection connection = list->Subscribe(IntHandler::Of([](int) {}));
    // The connection moves into the thread's closure, so the ender alone owns it while this thread
    // destroys the list.
    std::thread ender([c = std::move(connection)]() mutable { c.Disconnect(); });
    list.reset();
    ender.join();
  }
}

// One thread raises without pause while other threads change the list: every
// raise sees a consistent snapshot and, once the writers are done, the final
// contents.
TEST(HandlerListConcurrency, RaisesRaceWithWriters) {
  IntList list;
  std::atomic<long> calls{0};
  const auto counting = IntHandler::Of([&calls](int) { calls.fetch_add(1); });
  list.Add(counting);
  std::atomic<bool> done{false};
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        const auto h = IntHandler::Of([](int) {});
        // A new handler each time equals no other entry, so the Remove takes out just this one and
        // the pair leaves the list as it was.
        list.Add(h);
        list.Remove(h);
      }
    });
  }
  // Waiting for the writers happens on a thread of its own, which leaves this one free to raise
  // until they are done.
  std::thread stopper([&] {
    for (auto& w : writers) w.join();
    done = true;
  });
  long raises = 0;
  while (!done) {
    list.Raise(0);
    ++raises;
  }
  stopper.join();
  // The counting handler went in before the writers started and is not removed, and their handlers
  // count nothing, so each raise adds exactly one call.
  EXPECT_EQ(calls.load(), raises);  // the counting handler is in every snapshot
  EXPECT_EQ(list.Size(), 1u);
  calls = 0;
  list.Raise(0);
  EXPECT_EQ(calls.load(), 1);
}

}  // namespace
