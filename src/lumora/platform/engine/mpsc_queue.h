#pragma once

// A first-in first-out queue that any number of threads push to and one
// thread (the main thread) takes from, one item at a time. Pushers append
// under a mutex; the taker swaps the pushed items for its own empty deque
// when it has taken every item of its own, so the lock is held for an append
// or a swap, and a pop costs the same however long the queue is (each item
// goes as it is taken): a taker that stops after a few items leaves the rest
// where they are.

#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace plexa {

template <class T>
class MpscQueue {
 public:
  MpscQueue() = default;
  MpscQueue(const MpscQueue&) = delete;
  MpscQueue& operator=(const MpscQueue&) = delete;

  void Push(T value) {
    const std::lock_guard<std::mutex> lock(mutex_);
    pushed_.push_back(std::move(value));
  }

  // The oldest item, taken off the queue; nothing when the queue is empty.
  // Taker's thread only.
  std::optional<T> Pop() {
    if (taken_.empty()) {
      // Every item taken before is older than every item pushed since.
      const std::lock_guard<std::mutex> lock(mutex_);
      taken_.swap(pushed_);
    }
    if (taken_.empty()) return std::nullopt;
    std::optional<T> value(std::move(taken_.front()));
    taken_.pop_front();
    return value;
  }

  // Moves every queued item, oldest first, to the end of `out`. Taker's thread only.
  void DrainTo(std::vector<T>& out) {
    while (auto value = Pop()) out.push_back(std::move(*value));
  }

 private:
  std::mutex mutex_;
  std::deque<T> pushed_;  // guarded by mutex_
  std::deque<T> taken_;   // taker's thread only
};

}  // namespace plexa
