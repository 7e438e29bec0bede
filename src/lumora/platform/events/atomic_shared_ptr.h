#pragma once

// AtomicSharedPtr<T>: a shared pointer that many threads load and replace at
// once, built from plain atomics, the same on every standard library: none of
// those we build with (libstdc++ 12, libc++, Apple's and the NDK's) has a
// lock-free std::atomic<std::shared_ptr>, and their atomic_load free
// functions take a mutex from a hashed pool (and are deprecated in C++20).
//
// The pointer is held in a node that only a successful store or exchange
// takes out. A read counts itself in (`readers_`) before it loads the node
// and out after it has copied the pointer; a node taken out is kept on a
// retired list and deleted only when a read or a write sees, after taking the
// list, that no read is counted in: every read that could still see the node
// began before it was taken out, and is then over. So
//   - a load is two atomic additions, one atomic load and the copy of the
//     pointer; it never takes a lock and never waits for a writer;
//   - a store or exchange allocates one node; it never waits either;
//   - a replaced pointer is released by the first read or write that ends with
//     no other read under way (at once when there is none). Threads that read
//     without pause, overlapping one another, keep replaced pointers alive
//     until one of them ends alone.
// Every atomic operation is sequentially consistent, which the argument above
// relies on.

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa {

template <class T>
class AtomicSharedPtr {
 public:
  AtomicSharedPtr() = default;
  explicit AtomicSharedPtr(std::shared_ptr<T> value)
      : current_(value ? new Node{std::move(value), nullptr} : nullptr) {}
  AtomicSharedPtr(const AtomicSharedPtr&) = delete;
  AtomicSharedPtr& operator=(const AtomicSharedPtr&) = delete;
  ~AtomicSharedPtr() {
    delete current_.load();
    Delete(retired_.load());
  }

  std::shared_ptr<T> load() const {
    // An empty pointer is read without counting in: there is no node to keep.
    if (current_.load() == nullptr) return nullptr;
    ReadSection section(*this);
    const Node* node = current_.load();
    return node ? node->value : nullptr;
  }

  // Whether the pointer is empty now: one atomic load.
  bool empty() const noexcept { return current_.load() == nullptr; }

  void store(std::shared_ptr<T> desired) {
    Node* next = desired ? new Node{std::move(desired), nullptr} : nullptr;
    ReadSection section(*this);
    Retire(current_.exchange(next));
  }

  // Replaces the pointer with `desired` when it still is `expected` (the same
  // object and owner); otherwise `expected` becomes the current pointer.
  bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
    ReadSection section(*this);
    Node* node = current_.load();
    if (!Same(node, expected)) {
      expected = node ? node->value : nullptr;
      return false;
    }
    Node* next = desired ? new Node{std::move(desired), nullptr} : nullptr;
    // The node cannot have been deleted and its address reused meanwhile: this
    // section keeps it.
    if (current_.compare_exchange_strong(node, next)) {
      Retire(node);
      return true;
    }
    delete next;
    expected = node ? node->value : nullptr;
    return false;
  }

 private:
  struct Node {
    std::shared_ptr<T> value;
    Node* nextRetired;
  };

  // Counts a read in for its lifetime; the last one out deletes retired nodes.
  class ReadSection {
   public:
    explicit ReadSection(const AtomicSharedPtr& owner) : owner_(owner) { ++owner_.readers_; }
    ReadSection(const ReadSection&) = delete;
    ReadSection& operator=(const ReadSection&) = delete;
    ~ReadSection() {
      if (--owner_.readers_ == 0 && owner_.retired_.load() != nullptr) owner_.Reclaim();
    }

   private:
    const AtomicSharedPtr& owner_;
  };

  static bool Same(const Node* node, const std::shared_ptr<T>& expected) {
    if (node == nullptr) return expected == nullptr;
    return node->value == expected && !node->value.owner_before(expected) &&
           !expected.owner_before(node->value);
  }

  void Retire(Node* node) const {
    if (node == nullptr) return;
    node->nextRetired = retired_.load();
    while (!retired_.compare_exchange_weak(node->nextRetired, node)) {
    }
  }

  // Deletes the retired nodes when no read is counted in; otherwise puts them
  // back for the next read to end alone.
  void Reclaim() const {
    Node* taken = retired_.exchange(nullptr);
    if (taken == nullptr) return;
    if (readers_.load() == 0) {
      Delete(taken);
      return;
    }
    Node* last = taken;
    while (last->nextRetired != nullptr) last = last->nextRetired;
    last->nextRetired = retired_.load();
    while (!retired_.compare_exchange_weak(last->nextRetired, taken)) {
    }
  }

  static void Delete(Node* node) {
    while (node != nullptr) {
      Node* next = node->nextRetired;
      delete node;
      node = next;
    }
  }

  std::atomic<Node*> current_{nullptr};
  mutable std::atomic<std::size_t> readers_{0};
  mutable std::atomic<Node*> retired_{nullptr};
};

}  // namespace plexa

LUMORA_API_END
