#pragma once

// The timeline: the most recent observed requests and events, oldest first,
// in the order the game saw them. When full, each new entry drops the oldest.

#include <cstddef>
#include <deque>
#include <string>

#include <lumora/ads_api/ad_observer.h>
#include <lumora/inspector/durations.h>
#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace lumora::inspector {

struct TimelineEntry {
  Millis at{};  // since the session began
  AdFormat format = AdFormat::Rewarded;
  std::string unitId;
  AdActivity activity = AdActivity::LoadRequest;
  std::string text;  // the error, the answer, the reward, the position: see EntryText

  friend bool operator==(const TimelineEntry&, const TimelineEntry&) = default;
};

class Timeline {
 public:
  static constexpr std::size_t kDefaultCapacity = 500;

  explicit Timeline(std::size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

  void Add(TimelineEntry entry);
  void Clear();
  // Drops the oldest entries beyond the new capacity (at least 1).
  void SetCapacity(std::size_t capacity);

  const std::deque<TimelineEntry>& Entries() const { return entries_; }
  std::size_t Capacity() const { return capacity_; }
  // Entries dropped to make room since the session began.
  std::size_t Dropped() const { return dropped_; }

 private:
  void Trim();

  std::deque<TimelineEntry> entries_;
  std::size_t capacity_;
  std::size_t dropped_ = 0;
};

}  // namespace lumora::inspector

LUMORA_API_END
