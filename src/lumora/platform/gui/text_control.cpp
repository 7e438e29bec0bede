#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string_view>

#include <lumora/platform/gui/fonts.h>
#include <lumora/platform/gui/imgui_conversions.h>
#include <lumora/platform/gui/text_control.h>
#include <lumora/platform/gui/text_editing.h>

namespace plexa::gui::detail {
namespace {

// The cursor stays lit for a moment after it moved, then blinks: lit for
// the first part of each period. Text scrolls sideways in steps of a
// quarter of the field's width. (Dear ImGui's text input's figures.)
constexpr float kBlinkPause = 0.30f;
constexpr float kBlinkPeriod = 1.20f;
constexpr float kBlinkLit = 0.80f;
constexpr float kScrollStep = 0.25f;

using Font = FontSet::Choice;

float Width(const Font& font, std::string_view text) {
  if (text.empty()) return 0.0f;
  return font.font->CalcTextSizeA(font.size, FLT_MAX, 0.0f, text.data(), text.data() + text.size())
      .x;
}

long LineCount(std::string_view text) { return 1 + std::count(text.begin(), text.end(), '\n'); }

long LineOf(std::string_view text, std::size_t position) {
  return std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(position), '\n');
}

// Where `position` is drawn from the text's origin: its x in its line, and
// the top of the line.
ImVec2 OffsetOf(const Font& font, std::string_view text, std::size_t position) {
  const std::size_t start = TextEditing::LineStart(text, position);
  return {Width(font, text.substr(start, position - start)),
          static_cast<float>(LineOf(text, position)) * font.size};
}

// The start of line `line`, or of the last line when there are fewer.
std::size_t StartOfLine(std::string_view text, long line) {
  std::size_t start = 0;
  for (long i = 0; i < line; ++i) {
    const std::size_t newline = text.find('\n', start);
    if (newline == std::string_view::npos) break;
    start = newline + 1;
  }
  return start;
}

// The position nearest to `x` in the line that starts at `start`.
std::size_t PositionInLine(const Font& font, std::string_view text, std::size_t start, float x) {
  const std::size_t end = TextEditing::LineEnd(text, start);
  float left = 0.0f;
  for (std::size_t at = start; at < end;) {
    const std::size_t next = TextEditing::NextChar(text, at);
    const float width = Width(font, text.substr(at, next - at));
    if (x < left + width * 0.5f) return at;
    left += width;
    at = next;
  }
  return end;
}

// The position under `point` (from the text's origin); above the text its
// start, below it its end.
std::size_t PositionAt(const Font& font, std::string_view text, ImVec2 point, bool multiline) {
  if (!multiline) return PositionInLine(font, text, 0, point.x);
  if (point.y < 0.0f) return 0;
  const auto line = static_cast<long>(std::floor(point.y / font.size));
  if (line >= LineCount(text)) return text.size();
  return PositionInLine(font, text, StartOfLine(text, line), point.x);
}

bool Pressed(ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key)); }

void Copy(std::string_view text) { ImGui::SetClipboardText(std::string(text).c_str()); }

// This frame's mouse, typed text and keys on the control being edited.
// Returns whether the text changed; `finish` is set when editing ends.
bool Edit(Context& ctx, EditedText& state, std::string& text, const Font& font, bool multiline,
          bool hovered, ImVec2 origin, float pageHeight, bool& finish) {
  const ImGuiIO& io = ImGui::GetIO();
  TextEditing& editing = state.editing;
  editing.Fit(text);
  const std::size_t cursorBefore = editing.Cursor();
  const std::size_t selectionBefore = editing.SelectionBegin();
  const std::size_t selectionEndBefore = editing.SelectionEnd();
  bool changed = false;
  bool keepColumn = false;

  const ImVec2 mouse(io.MousePos.x - origin.x, io.MousePos.y - origin.y);
  if (state.selectAllLock && !io.MouseDown[0]) state.selectAllLock = false;
  if (hovered && io.MouseDoubleClicked[0]) {
    editing.SelectAll(text);
    state.selectAllLock = true;
  } else if (io.MouseClicked[0]) {
    if (!hovered) {
      finish = true;
      return false;
    }
    if (!state.selectAllLock) {
      editing.MoveTo(text, PositionAt(font, text, mouse, multiline), io.KeyShift);
    }
  } else if (io.MouseDown[0] && !state.selectAllLock &&
             (io.MouseDelta.x != 0.0f || io.MouseDelta.y != 0.0f)) {
    editing.MoveTo(text, PositionAt(font, text, mouse, multiline), true);
  }

  // Ctrl with a letter is a shortcut, not text (Ctrl with Alt is AltGr).
  if (!ctx.typed.empty() && !(io.KeyCtrl && !io.KeyAlt)) {
    changed |= editing.Insert(text, ctx.typed, multiline);
  }
  ctx.typed.clear();

  const bool ctrl = io.KeyCtrl;
  const bool shift = io.KeyShift;
  const bool shortcut = ctrl && !shift && !io.KeyAlt;
  const std::size_t cursor = editing.Cursor();
  const auto moveTo = [&](std::size_t position) { editing.MoveTo(text, position, shift); };
  const auto paste = [&] {
    if (const char* clipboard = ImGui::GetClipboardText()) {
      changed |= editing.Insert(text, clipboard, multiline);
    }
  };
  // With nothing selected, copying and cutting take the whole text.
  const auto copy = [&] {
    if (!editing.HasSelection()) editing.SelectAll(text);
    Copy(std::string_view(text).substr(editing.SelectionBegin(),
                                       editing.SelectionEnd() - editing.SelectionBegin()));
  };
  const auto cut = [&] {
    copy();
    changed |= editing.Erase(text, false, false);
  };

  if (Pressed(ImGuiKey_LeftArrow)) {
    if (editing.HasSelection() && !shift) {
      editing.MoveTo(text, editing.SelectionBegin(), false);
    } else {
      moveTo(ctrl ? TextEditing::PrevWord(text, cursor) : TextEditing::PrevChar(text, cursor));
    }
  } else if (Pressed(ImGuiKey_RightArrow)) {
    if (editing.HasSelection() && !shift) {
      editing.MoveTo(text, editing.SelectionEnd(), false);
    } else {
      moveTo(ctrl ? TextEditing::NextWord(text, cursor) : TextEditing::NextChar(text, cursor));
    }
  } else if (multiline && (Pressed(ImGuiKey_UpArrow) || Pressed(ImGuiKey_DownArrow) ||
                           Pressed(ImGuiKey_PageUp) || Pressed(ImGuiKey_PageDown))) {
    const bool page = Pressed(ImGuiKey_PageUp) || Pressed(ImGuiKey_PageDown);
    const bool up = Pressed(ImGuiKey_UpArrow) || Pressed(ImGuiKey_PageUp);
    const long lines =
        page ? std::max(1L, static_cast<long>(std::floor(pageHeight / font.size))) : 1L;
    if (!state.column) state.column = OffsetOf(font, text, cursor).x;
    const long line =
        std::clamp(LineOf(text, cursor) + (up ? -lines : lines), 0L, LineCount(text) - 1);
    moveTo(PositionInLine(font, text, StartOfLine(text, line), *state.column));
    keepColumn = true;
  } else if (Pressed(ImGuiKey_Home)) {
    moveTo(ctrl ? 0 : TextEditing::LineStart(text, cursor));
  } else if (Pressed(ImGuiKey_End)) {
    moveTo(ctrl ? text.size() : TextEditing::LineEnd(text, cursor));
  } else if (Pressed(ImGuiKey_Delete)) {
    if (shift && !ctrl) {
      cut();
    } else {
      changed |= editing.Erase(text, true, ctrl);
    }
  } else if (Pressed(ImGuiKey_Backspace)) {
    changed |= editing.Erase(text, false, ctrl);
  } else if (Pressed(ImGuiKey_Enter) || Pressed(ImGuiKey_KeyPadEnter)) {
    // A new line in an area; Enter ends the editing of a field, Ctrl+Enter of an area.
    if (multiline && !ctrl) {
      changed |= editing.Insert(text, "\n", multiline);
    } else {
      finish = true;
    }
  } else if (Pressed(ImGuiKey_Escape)) {
    // Gives the text back as it was when the editing began.
    if (text != editing.Initial()) {
      text = editing.Initial();
      changed = true;
    }
    finish = true;
  } else if (Pressed(ImGuiKey_Insert)) {
    if (!ctrl && !shift) editing.ToggleOverwrite();
    if (ctrl && !shift) copy();
    if (shift && !ctrl) paste();
  } else if (shortcut && Pressed(ImGuiKey_A)) {
    editing.SelectAll(text);
  } else if (shortcut && Pressed(ImGuiKey_C)) {
    copy();
  } else if (shortcut && Pressed(ImGuiKey_X)) {
    cut();
  } else if (shortcut && Pressed(ImGuiKey_V)) {
    paste();
  } else if (shortcut && Pressed(ImGuiKey_Z)) {
    changed |= editing.Undo(text);
  } else if ((shortcut && Pressed(ImGuiKey_Y)) ||
             (ctrl && shift && !io.KeyAlt && Pressed(ImGuiKey_Z))) {
    changed |= editing.Redo(text);
  }

  const bool moved = editing.Cursor() != cursorBefore ||
                     editing.SelectionBegin() != selectionBefore ||
                     editing.SelectionEnd() != selectionEndBefore;
  if (changed || moved) {
    state.blink = -kBlinkPause;
    state.follow = true;
    if (!keepColumn) state.column.reset();
  }
  return changed;
}

// Scrolls the text so that the cursor is in view; returns how far the
// multi-line area's content moved down.
float FollowCursor(EditedText& state, const std::string& text, const Font& font, bool multiline,
                   ImGuiWindow* area, ImVec2 inner, ImVec2 padding) {
  if (!state.follow) return 0.0f;
  state.follow = false;
  const ImVec2 at = OffsetOf(font, text, state.editing.Cursor());
  const float step = inner.x * kScrollStep;
  const float visible = inner.x - padding.x;
  if (at.x < state.scrollX) {
    state.scrollX = std::floor(std::max(0.0f, at.x - step));
  } else if (at.x - visible >= state.scrollX) {
    state.scrollX = std::floor(at.x - visible + step);
  }
  if (!multiline) return 0.0f;
  float scrollY = area->Scroll.y;
  const float bottom = at.y + font.size;
  if (at.y < scrollY) {
    scrollY = std::max(0.0f, at.y);
  } else if (bottom - inner.y >= scrollY) {
    scrollY = bottom - inner.y + padding.y * 2.0f;
  }
  const float content = static_cast<float>(LineCount(text)) * font.size + padding.y * 2.0f;
  scrollY = std::clamp(scrollY, 0.0f, std::max(0.0f, content - inner.y));
  const float moved = area->Scroll.y - scrollY;
  area->Scroll.y = scrollY;
  return moved;
}

void DrawSelection(ImDrawList* draw, const TextEditing& editing, const std::string& text,
                   const Font& font, bool multiline, ImVec2 origin, const ImRect& clip) {
  if (!editing.HasSelection()) return;
  const ImU32 color = ImGui::GetColorU32(ImGuiCol_TextSelectedBg);
  // A field's band reaches a little over and under its line.
  const float over = multiline ? 0.0f : -1.0f;
  const float under = multiline ? 0.0f : 2.0f;
  const std::size_t end = editing.SelectionEnd();
  std::size_t at = editing.SelectionBegin();
  ImVec2 left(origin.x + OffsetOf(font, text, at).x, origin.y + OffsetOf(font, text, at).y);
  while (at < end) {
    const std::size_t stop = std::min(TextEditing::LineEnd(text, at), end);
    float width = Width(font, std::string_view(text).substr(at, stop - at));
    // A selected empty line shows as a narrow band.
    if (width <= 0.0f) width = std::floor(font.font->GetCharAdvance(' ') * 0.5f);
    ImRect band(left.x, left.y + over, left.x + width, left.y + font.size + under);
    band.ClipWith(clip);
    if (band.Overlaps(clip)) draw->AddRectFilled(band.Min, band.Max, color);
    at = stop < end ? stop + 1 : end;
    left = ImVec2(origin.x, left.y + font.size);
  }
}

void DrawCursor(ImDrawList* draw, EditedText& state, const std::string& text, const Font& font,
                ImVec2 origin, const ImRect& clip, ImU32 color) {
  const ImGuiIO& io = ImGui::GetIO();
  state.blink += io.DeltaTime;
  const bool lit = !io.ConfigInputTextCursorBlink || state.blink <= 0.0f ||
                   std::fmod(state.blink, kBlinkPeriod) <= kBlinkLit;
  if (!lit) return;
  const ImVec2 at = OffsetOf(font, text, state.editing.Cursor());
  // Whole pixels keep the line crisp.
  const ImVec2 bottom(std::floor(origin.x + at.x), std::floor(origin.y + at.y + font.size));
  const ImRect line(bottom.x, bottom.y - font.size + 0.5f, bottom.x + 1.0f, bottom.y - 1.5f);
  if (line.Overlaps(clip)) draw->AddLine(line.Min, line.GetBL(), color);
}

}  // namespace

bool TextItem(Context& ctx, const Rect& rect, std::string& text, const Style& style,
              bool multiline) {
  ImGui::SetCursorScreenPos(ToIm(rect.Position()));
  if (rect.Empty()) {
    ImGui::Dummy(ToIm(rect.Size()));
    return false;
  }
  ImGuiContext& g = *ImGui::GetCurrentContext();
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  const Font font = ctx.fonts.Use(style.fontSize, text);
  ImVec2 padding = ToIm(style.padding);
  // A single line cannot be given a height: pad it to fill the rectangle.
  if (!multiline) padding.y = std::max(padding.y, (rect.height - font.size) * 0.5f);
  const ImRect frame(rect.x, rect.y, rect.Right(),
                     multiline ? rect.Bottom() : rect.y + font.size + 2.0f * padding.y);
  const ImGuiID id = window->GetID("##text");
  // The background stays the normal one whether hovered or edited.
  const ImU32 background =
      style.normal.background ? ToU32(style.normal.background->color * ctx.tint) : 0;
  const ImU32 textColor = ToU32(style.normal.textColor);

  // An area is a child window, which scrolls its lines and adds its own
  // layout step when it ends: the one here must not move the layout on.
  const ImVec2 start = window->DC.CursorPos;
  ImGui::ItemSize(frame, padding.y);
  if (!ImGui::ItemAdd(frame, id)) return false;
  ImGuiWindow* area = nullptr;
  if (multiline) {
    window->DC.CursorPos = start;
    ImGui::PushStyleColor(ImGuiCol_ChildBg, background);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, 0.0f);
    // No window padding: the whole frame takes the pointer, and the text
    // keeps its padding inside the scrolled content.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    const bool open =
        ImGui::BeginChildEx("##text", id, frame.GetSize(), false, ImGuiWindowFlags_NoMove);
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor();
    if (!open) {
      ImGui::EndChild();
      return false;
    }
    area = ImGui::GetCurrentWindow();
  }
  ImGuiWindow* drawWindow = multiline ? area : window;
  ImDrawList* draw = drawWindow->DrawList;
  const ImRect clip = multiline ? drawWindow->ClipRect : frame;
  const ImVec2 inner(frame.GetWidth() - (multiline ? area->ScrollbarSizes.x : 0.0f),
                     frame.GetHeight());

  const bool hovered = ImGui::ItemHoverable(frame, id);
  if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_TextInput);
  std::optional<EditedText>& edited = ctx.edited;
  // Another control took the keyboard, or the control was not drawn.
  if (edited && edited->id == id && g.ActiveId != id) edited.reset();
  if (hovered && g.IO.MouseClicked[0] && !(edited && edited->id == id)) {
    edited.emplace(EditedText{.id = id, .editing = TextEditing(text, text.size()), .column = {}});
    ImGui::SetActiveID(id, window);
    ImGui::SetFocusID(id, window);
    ImGui::FocusWindow(window);
  }
  EditedText* state = edited && edited->id == id ? &*edited : nullptr;

  const auto originOf = [&](float scrollX) {
    const ImVec2 topLeft = multiline ? area->DC.CursorPos : frame.Min;
    return ImVec2(topLeft.x + padding.x - scrollX, topLeft.y + padding.y);
  };
  bool changed = false;
  float shiftY = 0.0f;
  if (state) {
    bool finish = false;
    changed = Edit(ctx, *state, text, font, multiline, hovered, originOf(state->scrollX), inner.y,
                   finish);
    if (finish) {
      edited.reset();
      state = nullptr;
      ImGui::ClearActiveID();
    } else {
      ImGui::KeepAliveID(id);
      // Holding the keyboard does not stop the pointer from reaching other
      // controls, unless it is dragging in this one.
      g.ActiveIdAllowOverlap = !g.IO.MouseDown[0];
      g.WantTextInputNextFrame = 1;
      shiftY = FollowCursor(*state, text, font, multiline, area, inner, padding);
    }
  }

  // Shown from its start unless being edited.
  ImVec2 origin = originOf(state ? state->scrollX : 0.0f);
  origin.y += shiftY;
  if (!multiline) draw->AddRectFilled(frame.Min, frame.Max, background);
  if (state) DrawSelection(draw, state->editing, text, font, multiline, origin, clip);
  if (!text.empty()) {
    const ImVec4 fineClip(clip.Min.x, clip.Min.y, clip.Max.x, clip.Max.y);
    draw->AddText(font.font, font.size, origin, textColor, text.data(), text.data() + text.size(),
                  0.0f, multiline ? nullptr : &fineClip);
  }
  if (state) DrawCursor(draw, *state, text, font, origin, clip, textColor);

  if (multiline) {
    // The lines' extent, so that the area scrolls over all of them.
    ImGui::Dummy(
        ImVec2(inner.x, static_cast<float>(LineCount(text)) * font.size + 2.0f * padding.y));
    ImGui::EndChild();
  }
  // Typed characters get their glyphs in the next atlas build.
  if (changed) ctx.fonts.Use(style.fontSize, text);
  return changed;
}

}  // namespace plexa::gui::detail
