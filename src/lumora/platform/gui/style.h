#pragma once

// How a control looks: text alignment, font size, and per state the text
// colour and the background. A default-constructed Style is a blank one (no
// background, black text, upper-left alignment, default font size); the
// toolkit's own looks come from Style::DefaultButton() and its siblings.

#include <optional>

#include <lumora/platform/gui/types.h>

namespace plexa::gui {

// The font size used when a style leaves its size at 0.
inline constexpr int kDefaultFontSize = 20;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// A plain texture: one colour all over. Backgrounds are drawn as the texture
// colour multiplied by the background tint in force when the control is drawn.
struct Texture {
  Color color = Color::White();

  // The engine's plain white texture.
  static constexpr Texture White() { return {Color::White()}; }
  static constexpr Texture Solid(Color color) { return {color}; }

  friend bool operator==(const Texture&, const Texture&) = default;
};

struct StyleState {
  std::optional<Texture> background;  // none: nothing is drawn behind the text
  Color textColor = Color::Black();

  friend bool operator==(const StyleState&, const StyleState&) = default;
};

struct Style {
  StyleState normal;
  std::optional<StyleState> hover;   // pointer over the control; unset: normal
  std::optional<StyleState> active;  // pressed, or being edited; unset: hover, then normal
  TextAnchor alignment = TextAnchor::UpperLeft;
  int fontSize = 0;  // pixels; 0: kDefaultFontSize
  Vec2 padding{};    // space between the control's edges and its text

  // The state that applies for the given interaction.
  const StyleState& StateFor(bool hovered, bool activeNow) const;
  int EffectiveFontSize() const { return fontSize > 0 ? fontSize : kDefaultFontSize; }

  // The toolkit's default looks (Dear ImGui's dark colours).
  static Style DefaultButton();
  static Style DefaultLabel();
  static Style DefaultTextArea();

  friend bool operator==(const Style&, const Style&) = default;
};

}  // namespace plexa::gui
