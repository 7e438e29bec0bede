/*
 * Decides from the number of shows and the time of the last one whether another interstitial may
 * be shown, with AllowedIn as the one rule that Refusal puts into words.
 */
#include <lumora/sdk_tools/interstitial_pacing.h>

namespace SdkTools {

std::optional<std::chrono::milliseconds> InterstitialPacing::AllowedIn(TimePoint now) const {
  // Tested first, since no wait lifts the cap; a cap of 0 refuses even the first show.
  if (maxPerSession_ && shown_ >= *maxPerSession_) return std::nullopt;
  if (!lastShown_ || minInterval_ <= std::chrono::seconds(0)) return std::chrono::milliseconds(0);
  const TimePoint next = *lastShown_ + minInterval_;
  if (now >= next) return std::chrono::milliseconds(0);
  // Rounded up, so that waiting the time given is always enough.
  return std::chrono::ceil<std::chrono::milliseconds>(next - now);
}

std::optional<std::string> InterstitialPacing::Refusal(TimePoint now) const {
  const auto wait = AllowedIn(now);
  if (!wait) {
    // An empty wait comes only from the cap check, so maxPerSession_ has a value here.
    return "the session cap of " + std::to_string(*maxPerSession_) + " interstitials is reached";
  }
  if (wait->count() == 0) return std::nullopt;
  return "within the minimum interval of " + std::to_string(minInterval_.count()) +
         " s, allowed again in " + std::to_string(wait->count()) + " ms";
}

void InterstitialPacing::Shown(TimePoint now) {
  ++shown_;
  lastShown_ = now;
}

}  // namespace SdkTools
