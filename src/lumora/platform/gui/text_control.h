#pragma once

// Internal: the item of TextArea and TextField. Dear ImGui draws it as its
// own text input does (frame, selection, text, blinking cursor; a multi-line
// area scrolls in a child window); the editing is ours (TextEditing) on the
// caller's UTF-8 string, so that no character is lost to Dear ImGui's 16-bit
// characters.

#include <string>

#include <lumora/platform/gui/context.h>
#include <lumora/platform/gui/style.h>
#include <lumora/platform/gui/types.h>

namespace plexa::gui::detail {

// Draws the control at `rect` (screen pixels) in the current ImGui window
// and applies this frame's editing to `text`; returns whether it changed.
bool TextItem(Context& ctx, const Rect& rect, std::string& text, const Style& style,
              bool multiline);

}  // namespace plexa::gui::detail
