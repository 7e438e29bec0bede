#pragma once

// A queue that any number of threads push to without locks and one thread
// (the main thread) drains: pushes link a node onto an atomic stack head by
// compare-and-swap, and a drain takes the whole stack with one exchange and
// reverses it, so items come out in the order they were pushed. A pusher
// never waits for the drainer.

#include <atomic>
#include <cstddef>
#include <utility>
#include <vector>

namespace plexa {

template <class T>
class MpscQueue {
 public:
  MpscQueue() = default;
  MpscQueue(const MpscQueue&) = delete;
  MpscQueue& operator=(const MpscQueue&) = delete;
  ~MpscQueue() { Free(head_.exchange(nullptr, std::memory_order_acquire)); }

  void Push(T value) {
    Node* node = new Node{std::move(value), head_.load(std::memory_order_relaxed)};
    while (!head_.compare_exchange_weak(node->next, node, std::memory_order_release,
                                        std::memory_order_relaxed)) {
    }
  }

  // Moves every queued item, oldest first, to the end of `out`.
  void DrainTo(std::vector<T>& out) {
    Node* node = head_.exchange(nullptr, std::memory_order_acquire);
    Node* oldest = nullptr;
    std::size_t taken = 0;
    while (node != nullptr) {  // reverse: the stack holds the newest first
      Node* next = node->next;
      node->next = oldest;
      oldest = node;
      node = next;
      ++taken;
    }
    out.reserve(out.size() + taken);
    while (oldest != nullptr) {
      Node* next = oldest->next;
      out.push_back(std::move(oldest->value));
      delete oldest;
      oldest = next;
    }
  }

 private:
  struct Node {
    T value;
    Node* next;
  };
  static void Free(Node* node) {
    while (node != nullptr) {
      Node* next = node->next;
      delete node;
      node = next;
    }
  }

  std::atomic<Node*> head_{nullptr};
};

}  // namespace plexa
