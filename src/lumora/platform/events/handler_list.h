#pragma once

// HandlerList<void(Args...)>: a multicast list of handlers of one signature.
//
// The list is an immutable snapshot behind an atomic shared pointer. Add and
// Remove build a new snapshot and swap it in by compare-and-swap, retried until
// it succeeds, so a racing add or remove is never lost. Raise loads the
// snapshot once and calls it in order of adding. The raise holds that snapshot
// itself, so a handler may add, remove, or destroy the list: that changes
// later raises only. A handler that throws ends the raise and the exception
// reaches the raiser. A removed handler's target is released as soon as no
// raise still holds a snapshot with it.
//
// The snapshot's pointer is an AtomicSharedPtr. A count of the entries is kept
// beside it, never below the truth: an add counts its entry before it swaps
// it in, a remove uncounts after it has swapped it out. So a raise that reads
// a count of zero finds the list empty without loading the pointer, and the
// raise of an event nobody listens to (most log entries) reads one atomic.
//
// Subscribe adds like Add and returns a Connection that removes this entry
// when it is destroyed. The snapshot lives in a shared state that connections
// refer to weakly, so a connection may outlive its list.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <lumora/platform/events/api.h>
#include <lumora/platform/events/atomic_shared_ptr.h>
#include <lumora/platform/events/connection.h>
#include <lumora/platform/events/handler.h>

LUMORA_API_BEGIN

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
  void Add(const HandlerType& handler) { Append(*state_, handler, kNoTicket); }

  // Appends a handler and returns the connection that removes this entry.
  [[nodiscard]] Connection Subscribe(const HandlerType& handler) {
    const std::uint64_t ticket = state_->lastTicket.fetch_add(1, std::memory_order_relaxed) + 1;
    Append(*state_, handler, ticket);
    return Connection(state_, &Unsubscribe, ticket);
  }

  // Takes out the last entry equal to `handler`; does nothing when none is.
  void Remove(const HandlerType& handler) {
    RemoveLast(*state_, [&](const Slot& slot) { return slot.handler == handler; });
  }

  // Calls every handler of the current snapshot in order.
  void Raise(Args... args) const {
    if (Empty()) return;
    const std::shared_ptr<const Slots> snapshot = state_->slots.load();
    if (!snapshot) return;
    for (const Slot& slot : *snapshot) slot.handler(args...);
  }

  bool Empty() const { return state_->count.load() == 0; }
  std::size_t Size() const {
    const auto snapshot = state_->slots.load();
    return snapshot ? snapshot->size() : 0;
  }
  // The current entries, oldest first.
  Entries Snapshot() const {
    Entries entries;
    if (const auto snapshot = state_->slots.load())
      for (const Slot& slot : *snapshot) entries.push_back(slot.handler);
    return entries;
  }
  bool Contains(const HandlerType& handler) const {
    if (const auto snapshot = state_->slots.load())
      for (const Slot& slot : *snapshot)
        if (slot.handler == handler) return true;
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
  static constexpr std::uint64_t kNoTicket = 0;

  struct Slot {
    HandlerType handler;
    std::uint64_t ticket;  // names the entry a connection removes; kNoTicket for Add
  };
  using Slots = std::vector<Slot>;

  // An empty list holds no snapshot.
  struct State {
    AtomicSharedPtr<const Slots> slots;
    // Entries counted in and not yet out (see the top of this file).
    std::atomic<std::size_t> count{0};
    std::atomic<std::uint64_t> lastTicket{kNoTicket};
  };

  static void Append(State& state, const HandlerType& handler, std::uint64_t ticket) {
    ++state.count;
    try {
      std::shared_ptr<const Slots> current = state.slots.load();
      std::shared_ptr<const Slots> next;
      do {
        // Reserved first: handlers are copied, never moved, so growing would
        // copy every entry twice.
        auto grown = std::make_shared<Slots>();
        grown->reserve((current ? current->size() : 0) + 1);
        if (current) grown->insert(grown->end(), current->begin(), current->end());
        grown->push_back(Slot{handler, ticket});
        next = std::move(grown);
      } while (!state.slots.compare_exchange_weak(current, next));
    } catch (...) {
      --state.count;  // nothing was added (out of memory)
      throw;
    }
  }

  template <class Matches>
  static void RemoveLast(State& state, const Matches& matches) {
    std::shared_ptr<const Slots> current = state.slots.load();
    for (;;) {
      if (!current) return;
      std::size_t index = current->size();
      while (index > 0 && !matches((*current)[index - 1])) --index;
      if (index == 0) return;
      std::shared_ptr<const Slots> next;
      if (current->size() > 1) {
        auto shrunk = std::make_shared<Slots>();
        shrunk->reserve(current->size() - 1);
        shrunk->insert(shrunk->end(), current->begin(), current->begin() + (index - 1));
        shrunk->insert(shrunk->end(), current->begin() + index, current->end());
        next = std::move(shrunk);
      }
      if (state.slots.compare_exchange_weak(current, next)) {
        --state.count;
        return;
      }
    }
  }

  static void Unsubscribe(void* state, std::uint64_t ticket) noexcept {
    RemoveLast(*static_cast<State*>(state),
               [ticket](const Slot& slot) { return slot.ticket == ticket; });
  }

  // Shared with the connections, which hold it weakly.
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace plexa

LUMORA_API_END
