#pragma once

// A minimal atomic shared pointer. It uses std::atomic<std::shared_ptr<T>>
// where the standard library provides it and falls back to the
// std::atomic_load / std::atomic_compare_exchange_weak free functions where it
// does not (as in the C++ library of the Android toolchain). Define
// PLEXA_FORCE_FREE_ATOMIC_SHARED_PTR to build the fallback on any library.
//
// ThreadSanitizer builds, and builds on libstdc++ before 13, use the
// fallback too: libstdc++ 12's specialisation releases its internal lock
// with a relaxed store after a load, which ThreadSanitizer rightly reports as
// a race against the next writer.

#include <atomic>
#include <memory>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

#if defined(__SANITIZE_THREAD__)
#define PLEXA_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PLEXA_UNDER_TSAN 1
#endif
#endif
#if defined(PLEXA_UNDER_TSAN) && !defined(PLEXA_FORCE_FREE_ATOMIC_SHARED_PTR)
#define PLEXA_FORCE_FREE_ATOMIC_SHARED_PTR 1
#endif
// libstdc++ before 13 releases that lock with a relaxed store, which lets the
// read of the pointer move past the unlock on weakly ordered processors; the
// free functions are correct there.
#if defined(_GLIBCXX_RELEASE) && _GLIBCXX_RELEASE < 13 && \
    !defined(PLEXA_FORCE_FREE_ATOMIC_SHARED_PTR)
#define PLEXA_FORCE_FREE_ATOMIC_SHARED_PTR 1
#endif

namespace plexa {

#if defined(__cpp_lib_atomic_shared_ptr) && __cpp_lib_atomic_shared_ptr >= 201711L && \
    !defined(PLEXA_FORCE_FREE_ATOMIC_SHARED_PTR)

template <class T>
class AtomicSharedPtr {
 public:
  AtomicSharedPtr() = default;
  explicit AtomicSharedPtr(std::shared_ptr<T> value) : value_(std::move(value)) {}

  std::shared_ptr<T> load() const noexcept { return value_.load(std::memory_order_acquire); }
  void store(std::shared_ptr<T> desired) noexcept {
    value_.store(std::move(desired), std::memory_order_release);
  }
  bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) noexcept {
    return value_.compare_exchange_weak(expected, std::move(desired), std::memory_order_acq_rel,
                                        std::memory_order_acquire);
  }
  static constexpr bool kUsesAtomicSpecialisation = true;

 private:
  std::atomic<std::shared_ptr<T>> value_;
};

#else

template <class T>
class AtomicSharedPtr {
 public:
  AtomicSharedPtr() = default;
  explicit AtomicSharedPtr(std::shared_ptr<T> value) : value_(std::move(value)) {}
  AtomicSharedPtr(const AtomicSharedPtr&) = delete;
  AtomicSharedPtr& operator=(const AtomicSharedPtr&) = delete;

  std::shared_ptr<T> load() const noexcept {
    return std::atomic_load_explicit(&value_, std::memory_order_acquire);
  }
  void store(std::shared_ptr<T> desired) noexcept {
    std::atomic_store_explicit(&value_, std::move(desired), std::memory_order_release);
  }
  bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) noexcept {
    return std::atomic_compare_exchange_weak_explicit(&value_, &expected, std::move(desired),
                                                      std::memory_order_acq_rel,
                                                      std::memory_order_acquire);
  }
  static constexpr bool kUsesAtomicSpecialisation = false;

 private:
  std::shared_ptr<T> value_;
};

#endif

}  // namespace plexa

LUMORA_API_END
