#pragma once

// Tool windows: windows of the GUI's own over the game's controls, which the
// user moves and resizes (a debugging view such as the ad inspector). Inside
// one, the caller draws with Dear ImGui's own widgets at the window's font.
//
//   void Tool::OnGUI() {
//     gui::DrawOverControls([this] {
//       if (gui::BeginToolWindow("Inspector", {.initial = {700, 20, 560, 600}})) {
//         gui::WantGlyphs(errorText);
//         ImGui::TextUnformatted(errorText.c_str());
//       }
//       gui::EndToolWindow();
//     });
//   }
//
// A tool window is recorded as a control of kind Window with its title as
// label and its rectangle on screen, on top of what was drawn before it, so
// that scripted clicks on controls under it go around it. Main thread only.

#include <functional>
#include <string_view>

#include <lumora/platform/gui/types.h>

namespace plexa::gui {

struct ToolWindowOptions {
  Rect initial;       // where the window first appears; the user's moves win afterwards
  int fontSize = 18;  // pixels
};

// Opens the tool window `title` (unique per frame). Returns whether its
// content is shown (false while collapsed); call EndToolWindow either way.
bool BeginToolWindow(std::string_view title, const ToolWindowOptions& options);
void EndToolWindow();

// Asks the window's font for the characters of `text` drawn with Dear
// ImGui's widgets (Chinese, say): they read from the next frame on.
void WantGlyphs(std::string_view text);

// Runs `draw` at the end of this frame's GUI pass, after every control, so
// that what it draws stacks over all of them.
void DrawOverControls(std::function<void()> draw);

}  // namespace plexa::gui
