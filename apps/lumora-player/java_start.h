#pragma once

// The player's Java VM: the engine's and the stand-ins' jars, a small
// footprint, and the stand-in host activity that a device has.

#include "player.h"

namespace lumora::player {

// Starts the VM from the installation's jars (throws std::runtime_error when
// one is missing) and installs the stand-in host activity.
void StartJava(const Installation& installation);

}  // namespace lumora::player
