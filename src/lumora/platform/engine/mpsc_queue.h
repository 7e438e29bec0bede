#pragma once

// A first-in first-out queue that any number of threads push to without locks
// and one thread (the main thread) takes from, one item at a time. The items
// form a singly linked list from the oldest to the newest: a push swaps its
// node in as the newest with one atomic exchange and then links it behind the
// one it replaced; a pop unlinks the oldest. A pusher never waits for the
// taker, and a pop costs the same however long the queue is, so a taker that
// stops after a few items leaves the rest where they are.
//
// A push that has made the exchange but not yet linked its node hides itself
// and every later item from the taker for that moment: Pop then reports the
// queue empty, and the next Pop finds them, still in order.

#include <atomic>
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
  ~MpscQueue() {
    while (oldest_ != nullptr) {
      Node* next = oldest_->next.load(std::memory_order_acquire);
      delete oldest_;
      oldest_ = next;
    }
  }

  void Push(T value) {
    Node* node = new Node{std::move(value), {nullptr}};
    Node* previous = newest_.exchange(node, std::memory_order_acq_rel);
    previous->next.store(node, std::memory_order_release);
  }

  // The oldest item, taken off the queue; nothing when the queue is empty.
  // Taker's thread only.
  std::optional<T> Pop() {
    Node* next = oldest_->next.load(std::memory_order_acquire);
    if (next == nullptr) return std::nullopt;
    // `oldest_` is a spent node whose item was taken before; `next` becomes it.
    std::optional<T> value(std::move(next->value));
    delete oldest_;
    oldest_ = next;
    return value;
  }

  // Moves every queued item, oldest first, to the end of `out`. Taker's thread only.
  void DrainTo(std::vector<T>& out) {
    while (auto value = Pop()) out.push_back(std::move(*value));
  }

 private:
  struct Node {
    T value;
    std::atomic<Node*> next;
  };

  // The list starts with a spent node, so a push always has a node to link behind.
  Node* oldest_ = new Node{T{}, {nullptr}};  // taker's thread only
  std::atomic<Node*> newest_{oldest_};
};

}  // namespace plexa
