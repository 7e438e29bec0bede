#pragma once

// Durations: the last, median and longest of a series of measured times (a
// slot's load latencies, its show-to-close times). The median is taken over
// the most recent kKept samples, so a long session holds a bounded amount;
// the count and the longest cover every sample.

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace lumora::inspector {

using Millis = std::chrono::milliseconds;

class Durations {
 public:
  static constexpr std::size_t kKept = 1000;

  void Add(Millis sample);

  std::size_t Count() const { return count_; }
  std::optional<Millis> Last() const;
  // The middle sample, or the mean of the two middle ones (rounded down).
  std::optional<Millis> Median() const;
  std::optional<Millis> Max() const { return max_; }
  // The most recent samples (at most kKept), oldest first: those the median
  // is taken over.
  const std::deque<Millis>& Recent() const { return recent_; }

 private:
  std::deque<Millis> recent_;
  std::size_t count_ = 0;
  std::optional<Millis> max_;
};

}  // namespace lumora::inspector

LUMORA_API_END
