#pragma once

// Internal: the GUI layer's value types as Dear ImGui's and back.

#include <imgui.h>
#include <imgui_internal.h>

#include <lumora/platform/gui/types.h>

namespace plexa::gui::detail {

inline ImVec2 ToIm(Vec2 v) { return {v.x, v.y}; }
inline ImVec4 ToIm(Color c) { return {c.r, c.g, c.b, c.a}; }
inline ImU32 ToU32(Color c) { return ImGui::ColorConvertFloat4ToU32(ToIm(c)); }
inline Rect FromIm(const ImRect& r) { return {r.Min.x, r.Min.y, r.GetWidth(), r.GetHeight()}; }

}  // namespace plexa::gui::detail
