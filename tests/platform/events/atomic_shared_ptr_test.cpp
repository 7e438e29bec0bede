// The same list built on the free-function fallback of the atomic shared
// pointer, as on standard libraries without std::atomic<std::shared_ptr>.
#define PLEXA_FORCE_FREE_ATOMIC_SHARED_PTR 1

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <lumora/platform/events/handler_list.h>

namespace {

using IntList = plexa::HandlerList<void(int)>;
using IntHandler = IntList::HandlerType;

TEST(HandlerListFallback, UsesTheFreeFunctionsAndKeepsSemantics) {
  static_assert(!plexa::AtomicSharedPtr<int>::kUsesAtomicSpecialisation);
  IntList list;
  std::vector<int> got;
  auto a = IntHandler::Of([&](int v) { got.push_back(v); });
  auto b = IntHandler::Of([&](int v) { got.push_back(-v); });
  list.Add(a);
  list.Add(b);
  list.Add(a);
  list.Remove(a);
  {
    const auto connection = list.Subscribe(a);
    list.Raise(4);
  }
  list.Raise(5);
  EXPECT_EQ(got, (std::vector<int>{4, -4, 4, 5, -5}));
}

TEST(HandlerListConcurrency, FallbackRacingAddsLoseNothing) {
  IntList list;
  std::atomic<int> sum{0};
  auto h = IntHandler::Of([&sum](int v) { sum += v; });
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 400; ++i) list.Add(h);
      for (int i = 0; i < 100; ++i) list.Remove(h);
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(list.Size(), 8u * 300u);
  list.Raise(1);
  EXPECT_EQ(sum.load(), 8 * 300);
}

}  // namespace
