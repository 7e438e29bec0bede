#pragma once

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace SdkTools {

// The game's slot id constants.
struct AdsDefine {
  struct SlotIdDefine {
    static constexpr const char* insertId = "60300";  // the interstitial
  };
};

}  // namespace SdkTools

LUMORA_API_END
