#pragma once

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

// The engine's host player class on the Java side: its static field holds
// the current activity, and its native SendMessage delivers native callbacks
// to the scene.

namespace lumora::HostPlayer {

inline constexpr const char* kClassName = "plexa.engine.PlexaPlayer";
inline constexpr const char* kActivityField = "currentActivity";

}  // namespace lumora::HostPlayer

LUMORA_API_END
