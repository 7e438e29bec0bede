#pragma once

// The player's start of the desktop road (lumora::standins::StartDesktopRoad)
// with the jars of its installation, a small footprint, and what the VM
// prints on standard error beside the player's notes.

#include "player.h"

namespace lumora::player {

// Chooses the road (iOS with `ios`), starts the VM from the installation's
// jars (throws std::runtime_error when one is missing) and installs the
// stand-in host activity.
void StartJava(const Installation& installation, bool ios);

}  // namespace lumora::player
