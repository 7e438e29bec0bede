#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <lumora/platform/events/atomic_shared_ptr.h>

namespace {

using plexa::AtomicSharedPtr;

TEST(AtomicSharedPtr, LoadsWhatWasStoredAndReleasesWhatIsReplaced) {
  AtomicSharedPtr<const int> cell;
  EXPECT_EQ(cell.load(), nullptr);
  auto first = std::make_shared<const int>(1);
  std::weak_ptr<const int> weakFirst = first;
  cell.store(std::move(first));
  std::shared_ptr<const int> held = cell.load();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(*held, 1);
  cell.store(std::make_shared<const int>(2));
  EXPECT_EQ(*cell.load(), 2);
  EXPECT_EQ(*held, 1);  // a loaded copy keeps its object
  held.reset();
  EXPECT_TRUE(weakFirst.expired());  // no read under way: released at once
  cell.store(nullptr);
  EXPECT_EQ(cell.load(), nullptr);
}

TEST(AtomicSharedPtr, CompareExchangeReplacesOnlyTheExpectedPointer) {
  auto a = std::make_shared<const int>(1);
  AtomicSharedPtr<const int> cell(a);
  std::shared_ptr<const int> expected =
      std::make_shared<const int>(1);  // equal value, other object
  EXPECT_FALSE(cell.compare_exchange_weak(expected, std::make_shared<const int>(3)));
  EXPECT_EQ(expected, a);  // told what is there
  // The same object seen through another owner is not the expected pointer.
  const std::shared_ptr<const int> alias(std::make_shared<int>(0), a.get());
  expected = alias;
  EXPECT_FALSE(cell.compare_exchange_weak(expected, nullptr));
  EXPECT_EQ(expected, a);
  EXPECT_TRUE(cell.compare_exchange_weak(expected, std::make_shared<const int>(4)));
  EXPECT_EQ(*cell.load(), 4);
  expected = nullptr;
  EXPECT_FALSE(cell.compare_exchange_weak(expected, nullptr));
  EXPECT_EQ(*expected, 4);
}

// Where the readers put what they read, so that the reads are kept.
std::atomic<int> readSink{0};

// A value that counts the live ones of its kind.
struct Value {
  explicit Value(int n) : n(n) { ++live; }
  ~Value() { --live; }
  int n;
  int copy = n;
  static inline std::atomic<int> live{0};
};

// Readers load without pause while writers replace the pointer, by
// compare-and-swap and by store: every read sees a whole object, none is
// released under a reader (the sanitizers watch), none is lost or leaked,
// increments by compare-and-swap all land, and once the threads have ended
// every replaced value has been released, with no operation after them to
// release it.
TEST(AtomicSharedPtrConcurrency, ReadersAndWritersRace) {
  constexpr int kWriters = 4;
  constexpr int kPerWriter = 2000;
  constexpr int kStores = 2000;
  {
    AtomicSharedPtr<const Value> cell(std::make_shared<const Value>(0));
    std::atomic<bool> done{false};
    std::atomic<long> torn{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
      readers.emplace_back([&] {
        while (!done) {
          const auto v = cell.load();
          if (!v || v->n != v->copy) ++torn;
        }
      });
    }
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
      writers.emplace_back([&] {
        for (int i = 0; i < kPerWriter; ++i) {
          auto expected = cell.load();
          while (!cell.compare_exchange_weak(expected,
                                             std::make_shared<const Value>(expected->n + 1))) {
          }
        }
      });
    }
    for (auto& w : writers) w.join();
    const int counted = cell.load()->n;
    std::thread storer([&] {
      for (int i = 1; i <= kStores; ++i) cell.store(std::make_shared<const Value>(counted + i));
    });
    storer.join();
    done = true;
    for (auto& r : readers) r.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(counted, kWriters * kPerWriter);
    // Nothing runs any more: only the current value is alive.
    EXPECT_EQ(Value::live.load(), 1);
    EXPECT_EQ(cell.load()->n, counted + kStores);
  }
  EXPECT_EQ(Value::live.load(), 0);
}

// Short rounds of two readers and a writer that stores: when a round's
// threads have ended, the values it replaced are gone, with no operation
// after them. (A pointer that kept replaced values for the next operation
// once all reads had ended failed 11 to 52 rounds of the thousand.)
TEST(AtomicSharedPtrConcurrency, ReplacedValuesGoWhenTheOperationsEnd) {
  constexpr int kRounds = 1000;
  AtomicSharedPtr<const Value> cell(std::make_shared<const Value>(0));
  int kept = 0;
  for (int round = 0; round < kRounds; ++round) {
    std::atomic<bool> stored{false};
    const auto read = [&] {
      while (!stored) readSink = cell.load()->n;
    };
    std::thread first(read);
    std::thread second(read);
    std::thread writer([&] {
      for (int i = 0; i < 5; ++i) cell.store(std::make_shared<const Value>(i));
      stored = true;
    });
    writer.join();
    first.join();
    second.join();
    if (Value::live.load() != 1) ++kept;
  }
  EXPECT_EQ(kept, 0) << "rounds that left a replaced value alive";
}

}  // namespace
