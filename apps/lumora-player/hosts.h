#pragma once

// The host a player run draws in: a window when there is a display that
// shows one, else headless.

#include <memory>

#include <lumora/platform/gui/host.h>

#include "options.h"

namespace lumora::player {

// Opens the window host unless --headless, noting why a run falls back to
// the headless host; `window` tells which one it is.
std::unique_ptr<plexa::gui::Host> OpenHost(const Options& options, bool& window);

}  // namespace lumora::player
