#pragma once

// The player's scenes, built as objects with their components.

#include "options.h"

namespace lumora::player {

// Creates the objects of `scene`; on the iOS road the ad scene also gets the
// iOS clients.
void BuildScene(SceneName scene, bool ios);

}  // namespace lumora::player
