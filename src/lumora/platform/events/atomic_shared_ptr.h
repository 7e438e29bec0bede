#pragma once

// AtomicSharedPtr<T>: a shared pointer that many threads load and replace at
// once: a mutex around the pointer, held only to copy or swap it. A replaced
// pointer is released by the operation that replaces it, once no copy loaded
// before is held.
//
// Not std::atomic<std::shared_ptr<T>>: libc++ (Apple's and the NDK's among
// them) has none, and libstdc++ 12's load releases its internal lock with a
// relaxed operation, so that on a weakly ordered processor its read of the
// pointer may pass the release (ThreadSanitizer reports the race with the
// next store).

#include <memory>
#include <mutex>
#include <utility>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa {

template <class T>
class AtomicSharedPtr {
 public:
  AtomicSharedPtr() = default;
  explicit AtomicSharedPtr(std::shared_ptr<T> value) : value_(std::move(value)) {}
  AtomicSharedPtr(const AtomicSharedPtr&) = delete;
  AtomicSharedPtr& operator=(const AtomicSharedPtr&) = delete;

  std::shared_ptr<T> load() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return value_;
  }

  // The replaced pointer is released after the lock: what it owns may reach
  // this pointer again as it is destroyed.
  void store(std::shared_ptr<T> desired) {
    std::shared_ptr<T> replaced;
    const std::lock_guard<std::mutex> lock(mutex_);
    replaced = std::exchange(value_, std::move(desired));
  }

  // Replaces the pointer with `desired` when it still is `expected` (the same
  // object and owner); otherwise `expected` becomes the current pointer.
  bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
    // Declared before the lock, so that what it releases goes after it.
    std::shared_ptr<T> replaced;
    const std::lock_guard<std::mutex> lock(mutex_);
    if (value_ == expected && !value_.owner_before(expected) && !expected.owner_before(value_)) {
      replaced = std::exchange(value_, std::move(desired));
      return true;
    }
    replaced = std::exchange(expected, value_);
    return false;
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<T> value_;
};

}  // namespace plexa

LUMORA_API_END
