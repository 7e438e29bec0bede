#pragma once

// The stand-in ad network of a player run: the C++ one of the iOS road or
// the Java one, set up from --network and quieted at the end.

#include "options.h"

namespace lumora::player {

// Applies --network to the road's stand-in network. Throws UsageError for a
// scripted throw that the stand-ins refuse.
void ConfigureNetwork(const NetworkOptions& network, bool ios);

// Stops the stand-ins' pending work, so that nothing calls into the engine
// while the process ends.
void QuietStandins(bool ios);

}  // namespace lumora::player
