#pragma once

// An insert-only hash table of pointers with lock-free lookups: the bridge's
// caches. Readers probe the current slot array with acquire loads and never
// wait; writers hold their owner's lock. Growing publishes a new slot array
// and keeps the old ones, because a reader may still be probing them; each
// generation is half the size of the next, so all of them together take at
// most twice the room of the current one.

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace plexa::java::detail {

// `Entry` exposes `std::size_t hash`. Entries are owned elsewhere and must
// outlive the table.
template <class Entry>
class LookupTable {
 public:
  LookupTable() { Publish(kInitialSize); }
  LookupTable(const LookupTable&) = delete;
  LookupTable& operator=(const LookupTable&) = delete;

  template <class Match>
  const Entry* Find(std::size_t hash, const Match& match) const noexcept {
    const Slots* slots = current_.load(std::memory_order_acquire);
    for (std::size_t i = hash & slots->mask;; i = (i + 1) & slots->mask) {
      const Entry* entry = slots->items[i].load(std::memory_order_acquire);
      if (entry == nullptr) return nullptr;
      if (entry->hash == hash && match(*entry)) return entry;
    }
  }

  // Caller holds the owner's write lock.
  void Insert(const Entry* entry) {
    const Slots* slots = current_.load(std::memory_order_relaxed);
    if ((count_ + 1) * 2 > slots->mask + 1) {
      const Slots* old = slots;
      slots = Publish((old->mask + 1) * 2, old);
    }
    Place(*slots, entry);
    ++count_;
  }

  // Caller holds the owner's write lock. Entries stay valid: a reader that
  // found one before the clear goes on using it, and a reader probing during
  // the clear at worst misses, which sends it to its owner's locked path.
  void Clear() noexcept {
    const Slots* slots = current_.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i <= slots->mask; ++i) {
      slots->items[i].store(nullptr, std::memory_order_release);
    }
    count_ = 0;
  }

  std::size_t Size() const noexcept { return count_; }

 private:
  static constexpr std::size_t kInitialSize = 64;

  struct Slots {
    explicit Slots(std::size_t size)
        : mask(size - 1), items(std::make_unique<std::atomic<const Entry*>[]>(size)) {}
    std::size_t mask;
    std::unique_ptr<std::atomic<const Entry*>[]> items;
  };

  static void Place(const Slots& slots, const Entry* entry) {
    std::size_t i = entry->hash & slots.mask;
    while (slots.items[i].load(std::memory_order_relaxed) != nullptr) i = (i + 1) & slots.mask;
    slots.items[i].store(entry, std::memory_order_release);
  }

  const Slots* Publish(std::size_t size, const Slots* copyFrom = nullptr) {
    auto slots = std::make_unique<Slots>(size);
    if (copyFrom != nullptr) {
      for (std::size_t i = 0; i <= copyFrom->mask; ++i) {
        if (const Entry* entry = copyFrom->items[i].load(std::memory_order_relaxed)) {
          Place(*slots, entry);
        }
      }
    }
    const Slots* published = slots.get();
    generations_.push_back(std::move(slots));
    current_.store(published, std::memory_order_release);
    return published;
  }

  std::atomic<const Slots*> current_{nullptr};
  std::vector<std::unique_ptr<Slots>> generations_;
  std::size_t count_ = 0;
};

}  // namespace plexa::java::detail
