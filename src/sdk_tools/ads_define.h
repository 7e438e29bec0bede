#pragma once

namespace SdkTools {

// The game's slot id constants.
struct AdsDefine {
  struct SlotIdDefine {
    static constexpr const char* insertId = "60300";  // the interstitial
  };
};

}  // namespace SdkTools
