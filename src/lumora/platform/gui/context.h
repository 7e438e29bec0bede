#pragma once

// Internal: the per-host state behind the free GUI functions. Hosts own one,
// make it current for their lifetime, and bracket each frame's GUI pass with
// BeginFrame/EndFrame.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <lumora/platform/gui/fonts.h>
#include <lumora/platform/gui/registry.h>
#include <lumora/platform/gui/style.h>
#include <lumora/platform/gui/text_editing.h>
#include <lumora/platform/gui/types.h>

struct ImGuiWindow;

namespace plexa::gui::detail {

// The text control that has the keyboard, across frames.
struct EditedText {
  unsigned int id = 0;  // its Dear ImGui id
  TextEditing editing;
  float scrollX = 0.0f;
  float blink = 0.0f;           // seconds the cursor has stood still, less a pause before it blinks
  bool follow = true;           // scroll so that the cursor is in view
  bool selectAllLock = false;   // a double click selected all: no drag until the button is up
  std::optional<float> column;  // the cursor's x kept across moves up and down
};

struct Scope {
  enum class Kind { Screen, Area, ScrollView };
  Kind kind = Kind::Screen;
  Rect rect;                      // in screen pixels
  Rect clip;                      // the visible part of it
  Vec2 cursor;                    // next laid-out control (screen and areas)
  ImGuiWindow* window = nullptr;  // scroll views: their window; null when not shown
  int layer = 0;
  int items = 0;  // controls placed in a scroll view so far (their ImGui ids)
};

class Context {
 public:
  explicit Context(FontSet& fonts) : fonts(fonts) {}

  // The context of the living host, if any.
  static Context*& Current();

  // Right after ImGui::NewFrame.
  void BeginFrame(Vec2 screenSize);
  // Right before ImGui::Render: ends what the GUI pass left open and returns
  // how many areas and scroll views that was.
  int EndFrame();

  // A unique ImGui window name for a control drawn this frame. Buttons are
  // named by label and occurrence, so that a button keeps its window (and
  // its pressed state) while other controls come and go; the rest by count.
  std::string WindowName(ControlKind kind, std::string_view label);

  // After the GUI pass: runs what DrawOverControls deferred, in order (and
  // what those defer in turn).
  void DrawOverControls();

  FontSet& fonts;
  bool inFrame = false;
  Color tint = Color::White();
  std::vector<Scope> scopes;
  int layers = 0;
  int labelWindows = 0;
  int textWindows = 0;
  int scrollViews = 0;
  std::unordered_map<std::string, int> buttonNames;
  // Per scroll view, the position it returned last frame: a caller passing
  // that back leaves the user's scrolling alone, anything else scrolls there.
  std::unordered_map<std::string, Vec2> scrollReturned;
  std::vector<std::function<void()>> overControls;
  int toolFontSize = 0;  // inside a tool window: its font size; else 0
  FrameRecord record;
  FrameRecord last;
  // Text typed since the last frame, in UTF-8 as the platform or the
  // injected input gave it: Dear ImGui's own input queue keeps characters in
  // 16 bits, which cannot hold those outside the Basic Multilingual Plane.
  std::string typed;
  std::optional<EditedText> edited;
};

// The current context inside a frame; throws std::logic_error otherwise.
Context& Active();

// Closes the open tool window (tool_window.cpp).
void EndToolWindow(Context& ctx);
// The size of `text` drawn with `style`, padding included, and whether the
// atlas held all its characters (otherwise the width may change once it does).
struct Measured {
  Vec2 size;
  bool complete = false;
};
Measured MeasureText(Context& ctx, const Style& style, std::string_view text);

// layout::Label with its size measured beforehand.
void MeasuredLabel(std::string_view text, const Style& style, Vec2 size);

}  // namespace plexa::gui::detail
