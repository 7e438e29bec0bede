/*
 * Keeps a bounded window of samples beside a running count and maximum.
 */
#include <algorithm>
#include <vector>

#include <lumora/inspector/durations.h>

namespace lumora::inspector {

void Durations::Add(Millis sample) {
  recent_.push_back(sample);
  if (recent_.size() > kKept) recent_.pop_front();
  ++count_;
  // Kept apart from the window, so the longest sample survives being dropped from it.
  max_ = max_ ? std::max(*max_, sample) : sample;
}

std::optional<Millis> Durations::Last() const {
  if (recent_.empty()) return std::nullopt;
  return recent_.back();
}

std::optional<Millis> Durations::Median() const {
  if (recent_.empty()) return std::nullopt;
  // Sorting a copy leaves the window in arrival order, which Last() needs.
  std::vector<Millis> sorted(recent_.begin(), recent_.end());
  std::sort(sorted.begin(), sorted.end());
  const std::size_t middle = sorted.size() / 2;
  if (sorted.size() % 2 == 1) return sorted[middle];
  return (sorted[middle - 1] + sorted[middle]) / 2;
}

}  // namespace lumora::inspector
