#pragma once

// HandlerList<void(Args...)>: a multicast list of handlers of one signature.
//
// The list is an immutable snapshot behind an atomic shared pointer. Add and
// Remove build a new snapshot and swap it in by compare-and-swap, retried until
// it succeeds, so a racing add or remove is never lost. Raise calls the
// snapshot that was current when it began, in order of adding; a handler that
// adds or removes entries during a raise changes later raises only. A handler
// that throws ends the raise and the exception reaches the raiser.

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/events/atomic_shared_ptr.h"
#include "platform/events/handler.h"

namespace plexa {

template <class Signature>
class HandlerList;

template <class... Args>
class HandlerList<void(Args...)> {
 public:
  using HandlerType = Handler<void(Args...)>;
  using Entries = std::vector<HandlerType>;

  HandlerList() = default;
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
        return;
      }
    }
  }

  // Calls every handler of the current snapshot in order.
  void Raise(Args... args) const {
    // An empty list skips the snapshot load, the common case of events
    // nobody listens to. A raise that races with the first add may miss it,
    // as if it had begun just before.
    if (count_.load(std::memory_order_acquire) == 0) return;
    const std::shared_ptr<const Entries> snapshot = entries_.load();
    if (!snapshot) return;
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
  AtomicSharedPtr<const Entries> entries_;
  std::atomic<std::size_t> count_{0};
};

}  // namespace plexa
