/*
 * Appends entries at the back of a bounded queue and trims from the front, counting each dropped
 * entry until a clear resets the count.
 */
#include <algorithm>
#include <utility>

#include <lumora/inspector/timeline.h>

namespace lumora::inspector {

void Timeline::Add(TimelineEntry entry) {
  entries_.push_back(std::move(entry));
  Trim();
}

void Timeline::Clear() {
  entries_.clear();
  dropped_ = 0;
}

void Timeline::SetCapacity(std::size_t capacity) {
  capacity_ = std::max<std::size_t>(capacity, 1);
  Trim();
}

void Timeline::Trim() {
  while (entries_.size() > capacity_) {
    entries_.pop_front();
    ++dropped_;
  }
}

}  // namespace lumora::inspector
