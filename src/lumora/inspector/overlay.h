#pragma once

// The ad inspector in the game: a window over the game's controls (first
// 640 pixels wide at the right of the screen), which the user moves and
// resizes, with one row per slot coloured by its state
// and the timeline below, newest first, both filtered by format and slot.
// F1 shows and hides it.
//
//   lumora::inspector::ShowOverlay(true);   // from a button, a cheat code, a debug build
//
// The first call creates the persistent scene object "Lumora Ad Inspector",
// whose component draws the window in every GUI pass after all controls,
// and enables the inspector (AdInspector), which records from then on,
// shown or hidden. Main thread only.

namespace lumora::inspector {

inline constexpr const char* kOverlayObjectName = "Lumora Ad Inspector";
inline constexpr const char* kOverlayTitle = "Ad inspector";

// Shows or hides the overlay (creating it hidden or shown on first use).
void ShowOverlay(bool visible);
void ToggleOverlay();
bool OverlayVisible();

}  // namespace lumora::inspector
