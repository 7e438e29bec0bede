#pragma once

// The names the inspector shows and reports for formats, activities and
// states: lower case, words joined by '_', the same in the overlay, the
// text table and the JSON report.

#include <optional>
#include <string_view>

#include <lumora/ads_api/ad_observer.h>
#include <lumora/inspector/slot.h>
#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace lumora::inspector {

std::string_view ToString(AdFormat format);      // "rewarded", "interstitial", "banner"
std::string_view ToString(AdActivity activity);  // "load_request", ..., "clicked"
std::string_view ToString(SlotState state);      // "idle", ..., "failed"

std::optional<AdFormat> ParseFormat(std::string_view name);

}  // namespace lumora::inspector

LUMORA_API_END
