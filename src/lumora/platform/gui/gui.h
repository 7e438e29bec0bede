#pragma once

// The immediate-mode GUI that components draw in their OnGUI step.
//
// Controls are plain function calls made in every frame's GUI pass; a
// button's call returns true in the frame in which it was clicked. Two ways
// to place a control:
//   - at a fixed rectangle: Button(rect, ...), Label(rect, ...). The rectangle
//     is in GUI pixels from the top-left corner of the innermost open area
//     (of the screen outside any area; of the content inside a scroll view);
//   - laid out: layout::Button(...), layout::Label(...) go top-down from the
//     top-left corner of the innermost open area or scroll view.
// Calls outside a host's frame throw std::logic_error. Main thread only.
//
//   void AdsPanel::OnGUI() {
//     gui::SetBackgroundTint(gui::Color::Red());
//     gui::Style button;
//     button.alignment = gui::TextAnchor::MiddleCenter;
//     button.fontSize = 60;
//     button.normal = {gui::Texture::White(), gui::Color::White()};
//     if (gui::Button({0, 10, 400, 120}, "InitQuenda", button)) OnInit();
//     gui::TextArea({550, 10, 400, 120}, slotId, textStyle);
//     gui::BeginArea({0, 180, gui::ScreenWidth(), gui::ScreenHeight() - 180});
//     scroll = gui::BeginScrollView(scroll);
//     for (const std::string& line : lines) gui::layout::Label(line, red);
//     gui::EndScrollView();
//     gui::EndArea();
//   }

#include <optional>
#include <string>
#include <string_view>

#include <lumora/platform/gui/style.h>
#include <lumora/platform/gui/types.h>

namespace plexa::gui {

// Size requests of a laid-out control; unset: the control's own choice
// (buttons and text areas take the area's width, labels their text's).
struct LayoutOptions {
  std::optional<float> width = std::nullopt;
  std::optional<float> height = std::nullopt;

  static LayoutOptions Fixed(float width, float height) { return {width, height}; }
  static LayoutOptions Width(float width) { return {width, std::nullopt}; }
  static LayoutOptions Height(float height) { return {std::nullopt, height}; }
};

// Space between consecutive laid-out controls, in pixels.
inline constexpr float kLayoutSpacing = 4.0f;

// Returns true in the frame in which the button was clicked: pressed and
// released over it with the left mouse button.
bool Button(const Rect& rect, std::string_view label, const Style& style = Style::DefaultButton());
void Label(const Rect& rect, std::string_view text, const Style& style = Style::DefaultLabel());
// Editable multi-line text (Enter starts a new line). `text` holds the
// content and receives the user's edits; returns whether it changed. The
// text starts at the upper left whatever the style's alignment.
bool TextArea(const Rect& rect, std::string& text, const Style& style = Style::DefaultTextArea());
// Single-line variant of TextArea.
bool TextField(const Rect& rect, std::string& text, const Style& style = Style::DefaultTextArea());

// A fixed-position region; controls inside are placed relative to its
// top-left corner and clipped to it. Areas nest.
void BeginArea(const Rect& rect);
void EndArea();

// A scrolled region filling the rest of the innermost area (or the requested
// size), with the horizontal and the vertical scroll bar always shown. Shows
// its content scrolled to `position` and returns the position after this
// frame's scrolling by the user; pass that back in the next frame.
Vec2 BeginScrollView(Vec2 position, const LayoutOptions& options = {});
void EndScrollView();

namespace layout {
bool Button(std::string_view label, const LayoutOptions& options = {});
bool Button(std::string_view label, const Style& style, const LayoutOptions& options = {});
void Label(std::string_view text, const LayoutOptions& options = {});
void Label(std::string_view text, const Style& style, const LayoutOptions& options = {});
bool TextArea(std::string& text, const Style& style = Style::DefaultTextArea(),
              const LayoutOptions& options = {});
}  // namespace layout

// Tints the backgrounds of all controls drawn after it in this frame (each
// frame starts with white, which leaves colours as they are).
void SetBackgroundTint(Color tint);
Color BackgroundTint();

// The screen size in GUI pixels.
float ScreenWidth();
float ScreenHeight();

// Whether a GUI frame is running, so that controls may be drawn.
bool InFrame();

}  // namespace plexa::gui
