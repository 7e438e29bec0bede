#pragma once

// The settings of a player run: the publisher key, the outside services'
// keys from the environment, and --set.

#include "options.h"

namespace lumora::player {

// A placeholder publisher key of the right shape (32 lower-case hex digits),
// used when none is given; only the stand-in ad network accepts it.
inline constexpr const char* kPlaceholderPubKey = "00000000000000000000000000000000";

// Environment variables that supply the settings of outside services.
inline constexpr const char* kPubKeyVariable = "LUMORA_PUB_KEY";
inline constexpr const char* kAppsFlyerDevKeyVariable = "LUMORA_APPSFLYER_DEV_KEY";
inline constexpr const char* kAppsFlyerAppIdVariable = "LUMORA_APPSFLYER_APP_ID";
inline constexpr const char* kTalkingDataAppKeyVariable = "LUMORA_TALKINGDATA_APP_KEY";

// Sets the engine's settings from the command line and the environment,
// noting where the publisher key came from.
void SupplySettings(const Options& options);

}  // namespace lumora::player
