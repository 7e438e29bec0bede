/*
 * Turns control calls into Dear ImGui windows and items, and records where each one went. A public
 * function fills in a Placement and hands it to Place, which takes the innermost scope, works out
 * and clips the rectangle, adds a record and runs a callback that draws the control. Areas and
 * scroll views push a scope that their End call pops, so the calls must nest. Controls, areas and
 * scroll views work only between Context::BeginFrame and Context::EndFrame; the screen size needs
 * just a host.
 */
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <stdexcept>

#include <lumora/platform/gui/context.h>
#include <lumora/platform/gui/gui.h>
#include <lumora/platform/gui/imgui_conversions.h>
#include <lumora/platform/gui/text_control.h>

namespace plexa::gui {
namespace detail {

// Returned by reference because the host assigns through it: the pointer is set once the host is
// built and goes back to null when the host is destroyed.
Context*& Context::Current() {
  static Context* current = nullptr;
  return current;
}

// The gate that drawing calls pass through. A host that exists but is between frames is refused as
// well, since the scope stack and the counters are valid only within a frame.
Context& Active() {
  Context* context = Context::Current();
  if (context == nullptr || !context->inFrame) {
    throw std::logic_error("GUI controls can only be drawn inside a GUI host's frame");
  }
  return *context;
}

// The Screen scope pushed here stays until the next frame, so `scopes.back()` is valid for each
// control. The window counters restart at zero so that the third label gets the same window name
// in each frame and ImGui recognises the window. `typed` is left alone: the host has already put
// this frame's text there.
void Context::BeginFrame(Vec2 screenSize) {
  const Rect screen{0.0f, 0.0f, screenSize.x, screenSize.y};
  scopes.clear();
  scopes.push_back({Scope::Kind::Screen, screen, screen, screen.Position()});
  tint = Color::White();
  layers = 0;
  labelWindows = 0;
  textWindows = 0;
  scrollViews = 0;
  buttonNames.clear();
  overControls.clear();
  toolFontSize = 0;
  record.Clear();
  inFrame = true;
}

// Closes whatever the pass left open, so that each ImGui Begin made here has its End before the
// host renders, and returns how many scopes that took. A pass that nested correctly gives 0.
int Context::EndFrame() {
  int unclosed = 0;
  if (toolFontSize != 0) {
    EndToolWindow(*this);
    ++unclosed;
  }
  // Stops at one entry, because the Screen scope was not opened by the pass. An area holding an
  // unclosed scroll view counts as 2.
  while (scopes.size() > 1) {
    // An area has no ImGui window, and a scroll view that was clipped away never began one, so an
    // End for either would unbalance ImGui's window stack.
    if (scopes.back().kind == Scope::Kind::ScrollView && scopes.back().window != nullptr) {
      ImGui::End();
    }
    scopes.pop_back();
    ++unclosed;
  }
  inFrame = false;
  // Typed text goes to the control being edited in its frame, or nowhere.
  typed.clear();
  // `last` becomes the frame just finished, which the host's Click searches. `record` receives the
  // older frame, and BeginFrame clears it.
  std::swap(record, last);
  return unclosed;
}

// ImGui knows a window by its name from frame to frame, so the name must be stable and unique
// within the frame. Buttons are named after their label, so a button keeps its pressed state when
// other controls appear or vanish before it. Labels and text controls are numbered in drawing
// order.
std::string Context::WindowName(ControlKind kind, std::string_view label) {
  char name[64];
  switch (kind) {
    case ControlKind::Button: {
      // Hash the bytes as they are: ImGui's string hash would treat "###"
      // inside a label as an id separator.
      const ImGuiID hash = ImHashData(label.data(), label.size());
      char key[16];
      std::snprintf(key, sizeof key, "%08x", hash);
      // Numbers buttons whose labels share a hash: two buttons "OK" get the same key with the
      // endings 0 and 1. Labels that merely collide share the counter too, so their names still
      // differ.
      const int occurrence = buttonNames[key]++;
      std::snprintf(name, sizeof name, "##plexa:button:%s:%d", key, occurrence);
      break;
    }
    case ControlKind::Label:
      std::snprintf(name, sizeof name, "##plexa:label:%d", labelWindows++);
      break;
    // Text fields and text areas share one counter, so turning one into the other keeps the
    // numbering.
    default:
      std::snprintf(name, sizeof name, "##plexa:text:%d", textWindows++);
      break;
  }
  return name;
}

}  // namespace detail

namespace {

using detail::Active;
using detail::Context;
using detail::FromIm;
using detail::Scope;
using detail::ToIm;
using detail::ToU32;

// Place sets position, size and stacking itself, so ImGui may not move these windows, restore them
// from settings or raise them on focus. A control's window does not scroll with the wheel either.
constexpr ImGuiWindowFlags kControlWindowFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollWithMouse |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
    ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing |
    ImGuiWindowFlags_NoNav;

// Spells out the decoration flags because ImGuiWindowFlags_NoDecoration would also remove the
// scroll bars. Wheel scrolling stays enabled, unlike in a control's own window.
constexpr ImGuiWindowFlags kScrollViewFlags =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
    ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_AlwaysHorizontalScrollbar |
    ImGuiWindowFlags_AlwaysVerticalScrollbar | ImGuiWindowFlags_NoBringToFrontOnFocus |
    ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;

Vec2 AlignmentFactors(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::UpperLeft:
      return {0.0f, 0.0f};
    case TextAnchor::UpperCenter:
      return {0.5f, 0.0f};
    case TextAnchor::UpperRight:
      return {1.0f, 0.0f};
    case TextAnchor::MiddleLeft:
      return {0.0f, 0.5f};
    case TextAnchor::MiddleCenter:
      return {0.5f, 0.5f};
    case TextAnchor::MiddleRight:
      return {1.0f, 0.5f};
    case TextAnchor::LowerLeft:
      return {0.0f, 1.0f};
    case TextAnchor::LowerCenter:
      return {0.5f, 1.0f};
    case TextAnchor::LowerRight:
      return {1.0f, 1.0f};
  }
  return {0.0f, 0.0f};
}

// Calls `line(begin, end, index)` for each line of `text`.
template <class Fn>
void ForEachLine(std::string_view text, Fn&& line) {
  // A line break separates lines rather than ending them: empty text gives one empty line, and
  // "a\n" gives "a" and an empty line. The pointers refer into `text` and no terminator follows
  // them, so a callback has to use both ends.
  int index = 0;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    const size_t stop = end == std::string_view::npos ? text.size() : end;
    line(text.data() + start, text.data() + stop, index++);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

Vec2 Measure(Context& ctx, const Style& style, std::string_view text) {
  return detail::MeasureText(ctx, style, text).size;
}

// Background and aligned text of a control, in the current window.
void DrawBox(Context& ctx, const Rect& rect, const Style& style, const StyleState& state,
             std::string_view text) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  if (state.background) {
    // The tint is applied to the background alone; the text below keeps the colour of its state.
    draw->AddRectFilled(ToIm(rect.Position()), ImVec2(rect.Right(), rect.Bottom()),
                        ToU32(state.background->color * ctx.tint));
  }
  if (text.empty()) return;
  // The font may have been built for another size, so measuring and drawing below both pass
  // `font.size` along with it.
  const FontSet::Choice font = ctx.fonts.Use(style.fontSize, text);
  const Rect inner{rect.x + style.padding.x, rect.y + style.padding.y,
                   rect.width - 2 * style.padding.x, rect.height - 2 * style.padding.y};
  const Vec2 align = AlignmentFactors(style.alignment);
  int lines = 0;
  ForEachLine(text, [&](const char*, const char*, int) { ++lines; });
  // Aligns the block of lines as a whole. With an inner height of 120 and one line of 60, middle
  // alignment starts 30 below the inner top. When the text is taller than the box the difference
  // is negative, so middle alignment overflows at both ends and lower alignment at the top.
  const float top = inner.y + (inner.height - static_cast<float>(lines) * font.size) * align.y;
  const ImU32 color = ToU32(state.textColor);
  ForEachLine(text, [&](const char* begin, const char* end, int index) {
    // An empty line has nothing to draw but still takes its height, since positions come from
    // `index`.
    if (begin == end) return;
    // Measured per line, so that centred or right-aligned lines are each aligned on their own.
    const float width = font.font->CalcTextSizeA(font.size, FLT_MAX, 0.0f, begin, end).x;
    // Whole pixels keep the glyphs crisp.
    const ImVec2 at(std::floor(inner.x + (inner.width - width) * align.x),
                    std::floor(top + static_cast<float>(index) * font.size));
    draw->AddText(font.font, font.size, at, color, begin, end);
  });
}

// What Place needs to know about one control. With `absolute` set, the options, the natural size
// and the stretching have no effect. The pointer is borrowed and has to stay valid until Place
// returns.
struct Placement {
  const Rect* absolute = nullptr;  // fixed rectangle, relative to the innermost area; else laid out
  LayoutOptions options;
  Vec2 natural;               // the control's own size when laid out
  bool stretchWidth = false;  // laid out: take the area's width unless a width is given
  // When false, a control in the screen or an area gets a window without input, so a label does
  // not block a button beneath it.
  bool catchesPointer = false;
};

// Reserves the next laid-out rectangle of an area.
Rect Allocate(Scope& scope, const Placement& placement) {
  // An explicit width wins, then the rest of the area's width, then the natural width. In an area
  // 400 wide, a stretched button of natural height 60 becomes 400 by 60 and moves the cursor down
  // by 64, spacing included.
  const float width = placement.options.width.value_or(
      placement.stretchWidth ? std::max(0.0f, scope.rect.Right() - scope.cursor.x)
                             : placement.natural.x);
  const float height = placement.options.height.value_or(placement.natural.y);
  // Clamped because a caller may request a negative size, which would otherwise move the cursor
  // backwards.
  const Rect rect{scope.cursor.x, scope.cursor.y, std::max(0.0f, width), std::max(0.0f, height)};
  scope.cursor.y += rect.height + kLayoutSpacing;
  return rect;
}

// Places a control and runs `item(rect)`, which draws it at `rect` (screen
// pixels) in the current ImGui window. In the screen or an area a control
// gets a window of its own, exactly its visible rectangle, so that its
// pointer area is just that and the stacking follows the drawing order; in a
// scroll view it is an item of the scroll view's window. Returns the item's
// result (false when nothing of the control is visible).
template <class Item>
bool Place(Context& ctx, ControlKind kind, std::string_view label, const Placement& placement,
           Item&& item) {
  Scope& scope = ctx.scopes.back();
  if (scope.kind != Scope::Kind::ScrollView) {
    // A fixed rectangle leaves the scope's cursor where it is; Allocate moves it on for a laid-out
    // control.
    const Rect rect = placement.absolute ? placement.absolute->Offset(scope.rect.Position())
                                         : Allocate(scope, placement);
    const Rect visible = rect.Intersect(scope.clip);
    const bool shown = !visible.Empty();
    // Hidden controls are recorded too, with an empty visible rectangle and layer 0. Shown ones
    // take the next layer, so a higher number means drawn later and stacked above.
    ctx.record.Add({kind, std::string(label), rect, shown ? visible : Rect{rect.x, rect.y, 0, 0},
                    shown ? ++ctx.layers : 0, placement.catchesPointer && shown});
    // Leaves before WindowName, so a hidden control uses up no number and opens no window.
    if (!shown) return false;
    const std::string name = ctx.WindowName(kind, label);
    ImGui::SetNextWindowPos(ToIm(visible.Position()));
    ImGui::SetNextWindowSize(ToIm(visible.Size()));
    ImGuiWindowFlags flags = kControlWindowFlags;
    if (!placement.catchesPointer) flags |= ImGuiWindowFlags_NoInputs;
    bool result = false;
    if (ImGui::Begin(name.c_str(), nullptr, flags)) {
      // Later controls stack over earlier ones, whatever ImGui's focus did.
      ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
      // The item receives the full rectangle although the window covers just the visible part.
      // Text is therefore aligned as if nothing were cut off, and ImGui clips the rest.
      result = item(rect);
    }
    // ImGui requires End whatever Begin returned.
    ImGui::End();
    return result;
  }

  Rect rect;
  // With no window there is no cursor or scroll offset, so the recorded rectangle is relative to
  // the content, and laid-out controls are all recorded at 0, 0.
  if (scope.window == nullptr) {
    // The scroll view is entirely clipped away: record, draw nothing.
    rect = placement.absolute ? *placement.absolute
                              : Rect{0, 0, placement.options.width.value_or(placement.natural.x),
                                     placement.options.height.value_or(placement.natural.y)};
    ctx.record.Add({kind, std::string(label), rect, {rect.x, rect.y, 0, 0}, scope.layer, false});
    return false;
  }
  const ImVec2 cursor = ImGui::GetCursorScreenPos();
  if (placement.absolute) {
    const ImGuiWindow* window = scope.window;
    // Where the top-left corner of the content currently lies on the screen. For a window at y 180
    // scrolled by 50 it is 130, so a control at y 10 lands at 140.
    const Vec2 contentOrigin{window->Pos.x - window->Scroll.x, window->Pos.y - window->Scroll.y};
    rect = placement.absolute->Offset(contentOrigin);
  } else {
    const float available = ImGui::GetContentRegionAvail().x;
    // Unlike in an area, a stretched control is not cut down to the available width: a longer text
    // makes the content wider, and the view scrolls sideways to show it.
    rect = {cursor.x, cursor.y,
            placement.options.width.value_or(placement.stretchWidth
                                                 ? std::max(available, placement.natural.x)
                                                 : placement.natural.x),
            placement.options.height.value_or(placement.natural.y)};
  }
  const Rect visible = rect.Intersect(scope.clip);
  ctx.record.Add({kind, std::string(label), rect, visible, scope.layer,
                  placement.catchesPointer && !visible.Empty()});
  // Items here share one window and reuse names such as "##button", so the running number keeps
  // their ImGui ids apart.
  ImGui::PushID(scope.items++);
  // Runs for scrolled-out items as well, because the Dummy or InvisibleButton inside is what moves
  // ImGui's cursor on and gives the view its content size.
  const bool result = item(rect);
  ImGui::PopID();
  // A fixed rectangle does not move the layout on.
  if (placement.absolute) ImGui::SetCursorScreenPos(cursor);
  return result;
}

bool ButtonItem(Context& ctx, const Rect& rect, std::string_view label, const Style& style) {
  ImGui::SetCursorScreenPos(ToIm(rect.Position()));
  // InvisibleButton asserts on a zero size; Dummy accepts one and still takes part in the layout.
  if (rect.Empty()) {
    ImGui::Dummy(ToIm(rect.Size()));
    return false;
  }
  // The fixed id is unique because each button has its own window, or its own pushed id in a
  // scroll view.
  const bool clicked = ImGui::InvisibleButton("##button", ToIm(rect.Size()));
  // Skips the drawing for rows scrolled out of sight, which keeps long lists cheap.
  if (ImGui::IsItemVisible()) {
    DrawBox(ctx, rect, style, style.StateFor(ImGui::IsItemHovered(), ImGui::IsItemActive()), label);
  }
  return clicked;
}

// Dummy reserves the space without creating anything clickable. The result is false because Place
// expects one and a label has none to report.
bool LabelItem(Context& ctx, const Rect& rect, std::string_view text, const Style& style) {
  ImGui::SetCursorScreenPos(ToIm(rect.Position()));
  ImGui::Dummy(ToIm(rect.Size()));
  if (ImGui::IsItemVisible()) DrawBox(ctx, rect, style, style.normal, text);
  return false;
}

bool TextControl(const Rect* rect, std::string& text, const Style& style,
                 const LayoutOptions& options, bool multiline) {
  Context& ctx = Active();
  Placement placement;
  placement.absolute = rect;
  placement.options = options;
  // Empty text is measured as a space, so the natural size keeps some width besides the height of
  // one line.
  placement.natural = Measure(ctx, style, text.empty() ? std::string_view(" ") : text);
  placement.stretchWidth = true;
  placement.catchesPointer = true;
  const ControlKind kind = multiline ? ControlKind::TextArea : ControlKind::TextField;
  // Taken before Place, which adds its record before it runs the item, so this is the index of
  // this control's own record.
  const size_t index = ctx.record.Controls().size();
  const bool changed = Place(ctx, kind, text, placement, [&](const Rect& at) {
    return detail::TextItem(ctx, at, text, style, multiline);
  });
  // The record holds the content as it is after this frame's editing.
  if (changed && index < ctx.record.Controls().size()) {
    ctx.record.At(index).label = text;
  }
  return changed;
}

bool ButtonControl(const Rect* rect, std::string_view label, const Style& style,
                   const LayoutOptions& options) {
  Context& ctx = Active();
  Placement placement;
  placement.absolute = rect;
  placement.options = options;
  // A fixed rectangle ignores the natural size, so the measuring is spared.
  if (!rect) placement.natural = Measure(ctx, style, label);
  placement.stretchWidth = true;
  placement.catchesPointer = true;
  return Place(ctx, ControlKind::Button, label, placement,
               [&](const Rect& at) { return ButtonItem(ctx, at, label, style); });
}

// `natural`: the laid-out label's size when the caller knows it.
void LabelControl(const Rect* rect, std::string_view text, const Style& style,
                  const LayoutOptions& options, std::optional<Vec2> natural = std::nullopt) {
  Context& ctx = Active();
  Placement placement;
  placement.absolute = rect;
  placement.options = options;
  // A size passed in is trusted as it is and has to include the padding, as the result of
  // MeasureText does.
  if (!rect) placement.natural = natural ? *natural : Measure(ctx, style, text);
  Place(ctx, ControlKind::Label, text, placement,
        [&](const Rect& at) { return LabelItem(ctx, at, text, style); });
}

}  // namespace

namespace detail {

// The widest line by the number of lines, plus padding on both sides. Lines of 99.4 and 40 at font
// size 60 with padding 4 by 2 give 108 by 124. Measuring also asks the font set for missing
// characters; while `complete` is false the size can still change after the next build, so it
// should not be kept.
Measured MeasureText(Context& ctx, const Style& style, std::string_view text) {
  const FontSet::Choice font = ctx.fonts.Use(style.fontSize, text);
  float width = 0.0f;
  int lines = 0;
  ForEachLine(text, [&](const char* begin, const char* end, int) {
    width = std::max(width, font.font->CalcTextSizeA(font.size, FLT_MAX, 0.0f, begin, end).x);
    ++lines;
  });
  return {{std::ceil(width) + 2 * style.padding.x,
           static_cast<float>(lines) * font.size + 2 * style.padding.y},
          font.complete};
}

// For a caller that already holds the text's size, so a long list need not be measured again in
// each frame.
void MeasuredLabel(std::string_view text, const Style& style, Vec2 size) {
  LabelControl(nullptr, text, style, {}, size);
}

}  // namespace detail

// Passing a rectangle selects fixed placement in the shared functions; the layout variants pass
// null instead.
bool Button(const Rect& rect, std::string_view label, const Style& style) {
  return ButtonControl(&rect, label, style, {});
}

void Label(const Rect& rect, std::string_view text, const Style& style) {
  LabelControl(&rect, text, style, {});
}

bool TextArea(const Rect& rect, std::string& text, const Style& style) {
  return TextControl(&rect, text, style, {}, true);
}

bool TextField(const Rect& rect, std::string& text, const Style& style) {
  return TextControl(&rect, text, style, {}, false);
}

void BeginArea(const Rect& rect) {
  Context& ctx = Active();
  const Scope& parent = ctx.scopes.back();
  if (parent.kind == Scope::Kind::ScrollView) {
    throw std::logic_error("BeginArea inside a scroll view is not supported");
  }
  // Relative to the parent's corner: an area at 10, 20 inside one at 0, 180 starts at 10, 200.
  // Intersecting with the parent's clip keeps a nested area from showing outside its parent. The
  // parent's layout cursor does not move.
  const Rect screen = rect.Offset(parent.rect.Position());
  const Rect clip = screen.Intersect(parent.clip);
  ctx.record.Add({ControlKind::Area, "", screen, clip, 0, false});
  ctx.scopes.push_back({Scope::Kind::Area, screen, clip, screen.Position()});
}

void EndArea() {
  Context& ctx = Active();
  // Tests the innermost scope, so closing an area while a scroll view inside it is still open
  // throws.
  if (ctx.scopes.back().kind != Scope::Kind::Area) {
    throw std::logic_error("EndArea without a matching BeginArea");
  }
  ctx.scopes.pop_back();
}

Vec2 BeginScrollView(Vec2 position, const LayoutOptions& options) {
  Context& ctx = Active();
  Scope& parent = ctx.scopes.back();
  if (parent.kind == Scope::Kind::ScrollView) {
    throw std::logic_error("scroll views inside scroll views are not supported");
  }
  // Without a requested size the view takes what is left to the right of and below the cursor. In
  // an area 900 high where a control of 60 has been laid out, 836 remain.
  const Rect rect{parent.cursor.x, parent.cursor.y,
                  std::max(0.0f, options.width.value_or(parent.rect.Right() - parent.cursor.x)),
                  std::max(0.0f, options.height.value_or(parent.rect.Bottom() - parent.cursor.y))};
  parent.cursor.y += rect.height + kLayoutSpacing;
  const Rect visible = rect.Intersect(parent.clip);
  char name[48];
  // Numbered in call order, and counted even when the view is clipped away, so later views keep
  // their names and their remembered scroll.
  std::snprintf(name, sizeof name, "##plexa:scroll:%d", ctx.scrollViews++);

  Scope scope{Scope::Kind::ScrollView, rect, visible, rect.Position()};
  // Nothing to show, so no window begins and the position goes back unchanged. The scope is still
  // pushed, because the caller will call EndScrollView regardless.
  if (visible.Empty()) {
    ctx.record.Add({ControlKind::ScrollView, "", rect, {rect.x, rect.y, 0, 0}, 0, false, position});
    ctx.scopes.push_back(scope);
    return position;
  }
  // ImGui reads a negative scroll as "leave as it is".
  const Vec2 wanted{std::max(0.0f, position.x), std::max(0.0f, position.y)};
  auto previous = ctx.scrollReturned.find(name);
  // Sets the scroll only when the caller asks for something other than what it was given last
  // time. If 100 was returned and the wheel has since moved the view to 150, a caller passing 100
  // back must not undo that; a caller passing 0 does jump to the top.
  if (previous == ctx.scrollReturned.end() || previous->second != position) {
    ImGui::SetNextWindowScroll(ToIm(wanted));
  }
  ImGui::SetNextWindowPos(ToIm(visible.Position()));
  ImGui::SetNextWindowSize(ToIm(visible.Size()));
  // The scroll bars are backgrounds too, so the tint applies to them.
  const ImGuiStyle& skin = ImGui::GetStyle();
  constexpr ImGuiCol kBars[] = {ImGuiCol_ScrollbarBg, ImGuiCol_ScrollbarGrab,
                                ImGuiCol_ScrollbarGrabHovered, ImGuiCol_ScrollbarGrabActive};
  for (ImGuiCol col : kBars) {
    const ImVec4& c = skin.Colors[col];
    ImGui::PushStyleColor(col, ToIm(Color{c.x, c.y, c.z, c.w} * ctx.tint));
  }
  ImGui::Begin(name, nullptr, kScrollViewFlags);
  // ImGui draws the scroll bars within Begin, so the tinted colours can be dropped before any
  // content is drawn.
  ImGui::PopStyleColor(static_cast<int>(std::size(kBars)));
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  ImGui::BringWindowToDisplayFront(window);

  // Read after Begin, which has applied the requested scroll and limited it to the content, so a
  // position beyond the end comes back reduced.
  Vec2 result{window->Scroll.x, window->Scroll.y};
  if (window->Appearing) {
    // A view that was not shown last frame has not measured its content, so
    // ImGui clamps any scroll to nothing; keep the caller's position for the
    // next frame, when it can apply.
    result = position;
    // With no entry, the next frame treats the caller's position as a new request and sets it.
    ctx.scrollReturned.erase(name);
  } else {
    ctx.scrollReturned[name] = result;
  }
  scope.window = window;
  scope.layer = ++ctx.layers;
  // The inner rectangle leaves out the scroll bars, so the part of a control beneath them does not
  // count as visible.
  scope.clip = FromIm(window->InnerClipRect).Intersect(visible);
  ctx.record.Add({ControlKind::ScrollView, "", rect, visible, scope.layer, true, result});
  ctx.scopes.push_back(scope);
  return result;
}

void EndScrollView() {
  Context& ctx = Active();
  if (ctx.scopes.back().kind != Scope::Kind::ScrollView) {
    throw std::logic_error("EndScrollView without a matching BeginScrollView");
  }
  // Matches the Begin made for a visible view; a view that was clipped away has a null window.
  if (ctx.scopes.back().window != nullptr) ImGui::End();
  ctx.scopes.pop_back();
}

namespace layout {

// The null rectangle makes Place lay the control out at the cursor of the innermost scope.
bool Button(std::string_view label, const LayoutOptions& options) {
  return ButtonControl(nullptr, label, Style::DefaultButton(), options);
}

bool Button(std::string_view label, const Style& style, const LayoutOptions& options) {
  return ButtonControl(nullptr, label, style, options);
}

void Label(std::string_view text, const LayoutOptions& options) {
  LabelControl(nullptr, text, Style::DefaultLabel(), options);
}

void Label(std::string_view text, const Style& style, const LayoutOptions& options) {
  LabelControl(nullptr, text, style, options);
}

bool TextArea(std::string& text, const Style& style, const LayoutOptions& options) {
  return TextControl(nullptr, text, style, options, true);
}

}  // namespace layout

// Lasts until it is set again or the next BeginFrame restores white.
void SetBackgroundTint(Color tint) { Active().tint = tint; }

Color BackgroundTint() { return Active().tint; }

namespace {
// Asks for a host but not for a running frame, so the size can also be read between frames.
const ImGuiIO& HostIO() {
  if (Context::Current() == nullptr) {
    throw std::logic_error("the screen size is known only while a GUI host exists");
  }
  return ImGui::GetIO();
}
}  // namespace

float ScreenWidth() { return HostIO().DisplaySize.x; }

float ScreenHeight() { return HostIO().DisplaySize.y; }

// The test to make before drawing where no frame may be running: it returns false where Active
// would throw.
bool InFrame() {
  const Context* context = Context::Current();
  return context != nullptr && context->inFrame;
}

}  // namespace plexa::gui
