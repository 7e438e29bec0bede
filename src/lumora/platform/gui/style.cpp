/*
 * Builds the default looks from Dear ImGui's style colours and picks the look for a control's
 * current interaction. Buttons and text areas share one builder and differ in their colour slots
 * and alignment; labels take only the text colour.
 */
#include <imgui.h>

#include <lumora/platform/gui/style.h>

namespace plexa::gui {
namespace {

Color FromImGui(const ImVec4& c) { return {c.x, c.y, c.z, c.w}; }

// The toolkit's own colours: a default-constructed ImGuiStyle carries the dark
// theme and needs no GUI context, so default looks exist outside a frame too.
const ImGuiStyle& Skin() {
  // Built on first use and kept, since callers hold references into it.
  static const ImGuiStyle skin;
  return skin;
}

Style Interactive(ImGuiCol normal, ImGuiCol hover, ImGuiCol active, TextAnchor alignment) {
  const ImGuiStyle& skin = Skin();
  const Color text = FromImGui(skin.Colors[ImGuiCol_Text]);
  Style style;
  style.normal = {Texture::Solid(FromImGui(skin.Colors[normal])), text};
  style.hover = StyleState{Texture::Solid(FromImGui(skin.Colors[hover])), text};
  style.active = StyleState{Texture::Solid(FromImGui(skin.Colors[active])), text};
  style.alignment = alignment;
  style.padding = {skin.FramePadding.x, skin.FramePadding.y};
  return style;
}

}  // namespace

// The result refers into this Style, so it must not outlive it.
const StyleState& Style::StateFor(bool hovered, bool activeNow) const {
  if (activeNow && active) return *active;
  // Pressed counts as hovered here: without an active look, a pressed control shows its hover look
  // even when the pointer is elsewhere.
  if ((hovered || activeNow) && hover) return *hover;
  return normal;
}

Style Style::DefaultButton() {
  return Interactive(ImGuiCol_Button, ImGuiCol_ButtonHovered, ImGuiCol_ButtonActive,
                     TextAnchor::MiddleCenter);
}

Style Style::DefaultLabel() {
  Style style;
  style.normal.textColor = FromImGui(Skin().Colors[ImGuiCol_Text]);
  return style;
}

Style Style::DefaultTextArea() {
  return Interactive(ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive,
                     TextAnchor::UpperLeft);
}

}  // namespace plexa::gui
