#pragma once

// LoadRetry: the back-off of one ad format's failed loads, per slot id. Each
// failure of a slot gives the next retry (its number and delay) until the
// policy's attempts are used up; a success resets the slot. Every new retry
// gets a ticket, and a success or a newer failure makes older tickets stale,
// so at most one scheduled retry of a slot still acts when it comes due.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>

#include <lumora/platform/events/api.h>
#include <lumora/sdk_tools/ads_policy.h>

LUMORA_API_BEGIN

namespace SdkTools {

class LoadRetry {
 public:
  struct Attempt {
    std::int32_t number;  // 1 for the first retry
    std::chrono::milliseconds delay;
    std::uint64_t ticket;
  };
  // How much to take off a nominal delay: from zero to a tenth of it.
  using Jitter = std::function<std::chrono::milliseconds(std::chrono::milliseconds nominal)>;

  explicit LoadRetry(AdsPolicy::Retry policy = {});

  const AdsPolicy::Retry& Policy() const { return policy_; }
  bool Enabled() const { return policy_.Enabled(); }

  // After a failed load: the retry to schedule, or empty when retries are
  // off or used up for this slot (which ends its series: a later failure
  // starts a new one).
  std::optional<Attempt> Failed(const std::string& slotId);
  void Succeeded(const std::string& slotId);
  // Whether a retry with this ticket is still the one to make.
  bool Current(const std::string& slotId, std::uint64_t ticket) const;

  // Replaces the random jitter (tests make delays exact with it).
  void SetJitter(Jitter jitter) { jitter_ = std::move(jitter); }

 private:
  struct Slot {
    std::int32_t failures = 0;
    std::uint64_t ticket = 0;
  };

  AdsPolicy::Retry policy_;
  std::map<std::string, Slot> slots_;
  std::uint64_t nextTicket_ = 1;
  Jitter jitter_;
};

}  // namespace SdkTools

LUMORA_API_END
