/*
 * Turns text settings into an AdsPolicy, one field at a time. The helpers return empty for a
 * setting that is unset or unusable, warning only in the second case, and FromSettings then keeps
 * that field's default, so one bad value does not affect the others. NominalDelay later computes
 * retry delays from the resulting fields.
 */
#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <string_view>

#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/settings.h>
#include <lumora/sdk_tools/ads_policy.h>

namespace SdkTools {
namespace {

// 31,536,000 seconds.
constexpr std::int64_t kYearSeconds = 365LL * 24 * 60 * 60;

void Ignored(const char* key, const std::string& value, const std::string& expected) {
  plexa::Log::Warning("AdsManager: the setting \"", key, "\" must be ", expected, ", not \"", value,
                      "\"; it is ignored");
}

// The setting as a whole number from `least` to `most`; empty when unset or unusable.
template <class Number>
std::optional<Number> WholeNumber(const char* key, Number least,
                                  Number most = std::numeric_limits<Number>::max()) {
  const auto text = plexa::Settings::Get(key);
  if (!text) return std::nullopt;
  Number value{};
  const char* end = text->data() + text->size();
  const auto [stop, error] = std::from_chars(text->data(), end, value);
  // The whole text must be the number: "5s" parses as 5 but stops before the end, and is refused
  // like an empty text or a value too big for the type.
  if (error != std::errc() || stop != end || value < least || value > most) {
    Ignored(key, *text,
            most == std::numeric_limits<Number>::max()
                ? "a whole number of at least " + std::to_string(least)
                : "a whole number from " + std::to_string(least) + " to " + std::to_string(most));
    return std::nullopt;
  }
  return value;
}

std::optional<bool> TruthValue(const char* key) {
  const auto text = plexa::Settings::Get(key);
  if (!text) return std::nullopt;
  // The match is exact, so "True" or "yes" is refused with a warning.
  if (*text == "true" || *text == "1") return true;
  if (*text == "false" || *text == "0") return false;
  Ignored(key, *text, "true or false");
  return std::nullopt;
}

}  // namespace

std::chrono::milliseconds AdsPolicy::Retry::NominalDelay(std::int32_t attempt) const {
  std::chrono::milliseconds delay = baseDelay;
  // Doubling stops at the cap, so no attempt number can overflow.
  for (std::int32_t n = 1; n < attempt && delay < maxDelay; ++n) {
    // Comparing with half the cap avoids an overflowing product. With 1000 and 60000 ms, attempt 6
    // gives 32000; attempt 7 gives 60000, as 32000 exceeds 30000.
    delay = delay > maxDelay / 2 ? maxDelay : delay * 2;
  }
  // Needed when baseDelay exceeds maxDelay, which FromSettings does not rule out: 5000 with a cap
  // of 2000 gives 2000.
  return std::min(delay, maxDelay);
}

AdsPolicy AdsPolicy::FromSettings() {
  AdsPolicy policy;
  if (auto value = WholeNumber<std::int32_t>(kRetryMaxAttempts, 0))
    policy.retry.maxAttempts = *value;
  if (auto value = WholeNumber<std::int64_t>(kRetryBaseDelayMs, 1))
    policy.retry.baseDelay = std::chrono::milliseconds(*value);
  if (auto value = WholeNumber<std::int64_t>(kRetryMaxDelayMs, 1))
    policy.retry.maxDelay = std::chrono::milliseconds(*value);
  if (auto value = TruthValue(kRewardedPreload)) policy.rewardedPreload = *value;
  // A year is far more than any game waits, and keeps time arithmetic in range.
  if (auto value = WholeNumber<std::int64_t>(kInterstitialMinIntervalSeconds, 0, kYearSeconds))
    policy.interstitialMinInterval = std::chrono::seconds(*value);
  if (auto value = WholeNumber<std::int32_t>(kInterstitialMaxPerSession, 0))
    policy.interstitialMaxPerSession = *value;
  return policy;
}

}  // namespace SdkTools
