#include <algorithm>

#include <lumora/platform/engine/engine.h>
#include <lumora/sdk_tools/load_retry.h>

namespace SdkTools {
namespace {

// Spreads the retries of many devices that failed at the same moment. On
// frozen engine time (a test, or a replay that must give the same frames on
// every run) the jitter is frozen too: it comes from a sequence of fixed
// seed, so a process's retries wait the same on every run.
std::chrono::milliseconds RandomJitter(std::chrono::milliseconds nominal) {
  static std::minstd_rand random{std::random_device{}()};
  static std::minstd_rand frozen{1};
  std::uniform_int_distribution<std::chrono::milliseconds::rep> tenth(0, nominal.count() / 10);
  return std::chrono::milliseconds(tenth(plexa::Time::IsFrozen() ? frozen : random));
}

}  // namespace

LoadRetry::LoadRetry(AdsPolicy::Retry policy) : policy_(policy), jitter_(&RandomJitter) {}

std::optional<LoadRetry::Attempt> LoadRetry::Failed(const std::string& slotId) {
  if (!Enabled()) return std::nullopt;
  Slot& slot = slots_[slotId];
  // A failure ends whatever retry was still scheduled for the slot.
  slot.ticket = nextTicket_++;
  if (slot.failures >= policy_.maxAttempts) {
    // The series is over; the game's own next load starts a new one.
    slots_.erase(slotId);
    return std::nullopt;
  }
  ++slot.failures;
  const auto nominal = policy_.NominalDelay(slot.failures);
  const auto jitter = std::clamp(jitter_(nominal), std::chrono::milliseconds(0), nominal / 10);
  return Attempt{slot.failures, nominal - jitter, slot.ticket};
}

void LoadRetry::Succeeded(const std::string& slotId) { slots_.erase(slotId); }

bool LoadRetry::Current(const std::string& slotId, std::uint64_t ticket) const {
  const auto it = slots_.find(slotId);
  return it != slots_.end() && it->second.ticket == ticket;
}

}  // namespace SdkTools
