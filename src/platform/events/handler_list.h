#pragma once

// HandlerList<void(Args...)>: a multicast list of handlers of one signature.
//
// The list is an immutable snapshot behind an atomic shared pointer. Add and
// Remove build a new snapshot and swap it in by compare-and-swap, retried until
// it succeeds, so a racing add or remove is never lost. Raise calls the
// snapshot that was current when it began, in order of adding; a handler that
// adds or removes entries during a raise changes later raises only. A handler
// that throws ends the raise and the exception reaches the raiser.
//
// Raises on the cache thread (the engine's main thread, where nearly every
// raise happens) keep the snapshot they loaded last and reuse it while the
// list is unchanged, which spares them the atomic snapshot load. Every change
// bumps a version that makes the next raise load the snapshot again.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/events/atomic_shared_ptr.h"
#include "platform/events/handler.h"

namespace plexa {

namespace detail {
inline std::atomic<std::thread::id> gRaiseCacheThread{};

// Raises on the cache thread walk the cached snapshot without holding a
// reference of their own. While any such raise runs, a snapshot that leaves
// a cache (the list changed, or was destroyed by a handler) is parked here
// and freed when the outermost raise ends, so no walk loses its vector.
inline constinit thread_local int tCachedRaiseDepth = 0;
inline constinit thread_local std::vector<std::shared_ptr<const void>>* tParkedSnapshots = nullptr;

inline void ReleaseSnapshot(std::shared_ptr<const void>&& snapshot) {
  if (!snapshot) return;
  if (tCachedRaiseDepth == 0) {
    snapshot.reset();
    return;
  }
  if (tParkedSnapshots == nullptr)
    tParkedSnapshots = new std::vector<std::shared_ptr<const void>>();
  tParkedSnapshots->push_back(std::move(snapshot));
}

struct CachedRaiseScope {
  CachedRaiseScope() { ++tCachedRaiseDepth; }
  ~CachedRaiseScope() {
    if (--tCachedRaiseDepth == 0 && tParkedSnapshots != nullptr && !tParkedSnapshots->empty()) {
      // Handlers of these snapshots may run destructors that raise again.
      std::vector<std::shared_ptr<const void>> parked;
      parked.swap(*tParkedSnapshots);
    }
  }
  CachedRaiseScope(const CachedRaiseScope&) = delete;
  CachedRaiseScope& operator=(const CachedRaiseScope&) = delete;
};
}  // namespace detail

// Makes the calling thread the one whose raises reuse their snapshot (the
// engine's main thread calls it), or, with `enable` false, makes no thread
// the cache thread. Until then every raise loads the snapshot.
inline void SetRaiseCacheThread(bool enable = true) {
  const std::thread::id self = enable ? std::this_thread::get_id() : std::thread::id();
  detail::gRaiseCacheThread.store(self, std::memory_order_release);
}

template <class Signature>
class HandlerList;

template <class... Args>
class HandlerList<void(Args...)> {
 public:
  using HandlerType = Handler<void(Args...)>;
  using Entries = std::vector<HandlerType>;

  HandlerList() = default;
  ~HandlerList() {
    if (cache_.snapshot) detail::ReleaseSnapshot(std::move(cache_.snapshot));
  }
  HandlerList(const HandlerList&) = delete;
  HandlerList& operator=(const HandlerList&) = delete;

  // Appends a handler; the same handler added twice is held (and runs) twice.
  void Add(const HandlerType& handler) {
    std::shared_ptr<const Entries> current = entries_.load();
    std::shared_ptr<const Entries> next;
    do {
      auto grown = current ? std::make_shared<Entries>(*current) : std::make_shared<Entries>();
      grown->push_back(handler);
      next = std::move(grown);
    } while (!entries_.compare_exchange_weak(current, next));
    count_.fetch_add(1, std::memory_order_release);
    Changed();
  }

  // Takes out the last entry equal to `handler`; does nothing when none is.
  void Remove(const HandlerType& handler) {
    std::shared_ptr<const Entries> current = entries_.load();
    for (;;) {
      if (!current) return;
      std::size_t index = current->size();
      while (index > 0 && !((*current)[index - 1] == handler)) --index;
      if (index == 0) return;
      std::shared_ptr<const Entries> next;
      if (current->size() > 1) {
        auto shrunk = std::make_shared<Entries>();
        shrunk->reserve(current->size() - 1);
        shrunk->insert(shrunk->end(), current->begin(), current->begin() + (index - 1));
        shrunk->insert(shrunk->end(), current->begin() + index, current->end());
        next = std::move(shrunk);
      }
      if (entries_.compare_exchange_weak(current, next)) {
        count_.fetch_sub(1, std::memory_order_release);
        Changed();
        return;
      }
    }
  }

  // Calls every handler of the current snapshot in order.
  void Raise(Args... args) const {
    // An empty list skips the snapshot load, the common case of events
    // nobody listens to. A raise that races with the first add may miss it,
    // as if it had begun just before.
    if (count_.load(std::memory_order_acquire) == 0) {
      // Release what a remove on another thread left in the cache.
      if (cache_.snapshot && OnCacheThread()) Forget();
      return;
    }
    if (!OnCacheThread()) {
      RaiseSnapshot(entries_.load(), args...);
      return;
    }
    const std::uint64_t version = version_.load(std::memory_order_acquire);
    if (version != cache_.version) {
      std::shared_ptr<const Entries> fresh = entries_.load();
      detail::ReleaseSnapshot(std::exchange(cache_.snapshot, std::move(fresh)));
      cache_.version = version;
    }
    const Entries* snapshot = cache_.snapshot.get();
    if (snapshot == nullptr) return;
    // The vector stays alive whatever a handler does, even when it changes or
    // destroys this list (see ReleaseSnapshot); nothing of `this` is touched
    // once the walk begins.
    const detail::CachedRaiseScope scope;
    for (const HandlerType& handler : *snapshot) handler(args...);
  }

  bool Empty() const { return count_.load(std::memory_order_acquire) == 0; }
  std::size_t Size() const {
    auto snapshot = entries_.load();
    return snapshot ? snapshot->size() : 0;
  }
  // The current entries, oldest first.
  Entries Snapshot() const {
    auto snapshot = entries_.load();
    return snapshot ? *snapshot : Entries{};
  }
  bool Contains(const HandlerType& handler) const {
    auto snapshot = entries_.load();
    if (!snapshot) return false;
    for (const auto& h : *snapshot)
      if (h == handler) return true;
    return false;
  }

  HandlerList& operator+=(const HandlerType& handler) {
    Add(handler);
    return *this;
  }
  HandlerList& operator-=(const HandlerType& handler) {
    Remove(handler);
    return *this;
  }

 private:
  static bool OnCacheThread() {
    return detail::gRaiseCacheThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
  }

  static void RaiseSnapshot(std::shared_ptr<const Entries> snapshot, Args... args) {
    if (!snapshot) return;
    for (const HandlerType& handler : *snapshot) handler(args...);
  }

  void Forget() const {
    detail::ReleaseSnapshot(std::move(cache_.snapshot));
    cache_.snapshot = nullptr;
    cache_.version = kNoVersion;
  }

  void Changed() {
    version_.fetch_add(1, std::memory_order_release);
    // On the cache thread, drop the cached snapshot at once so that a removed
    // handler's target is released as soon as no raise still walks it.
    if (OnCacheThread()) Forget();
  }

  static constexpr std::uint64_t kNoVersion = ~std::uint64_t{0};

  // Touched only on the cache thread.
  struct RaiseCache {
    std::shared_ptr<const Entries> snapshot;
    std::uint64_t version = kNoVersion;
  };

  AtomicSharedPtr<const Entries> entries_;
  std::atomic<std::size_t> count_{0};
  std::atomic<std::uint64_t> version_{0};
  mutable RaiseCache cache_;
};

}  // namespace plexa
