#pragma once

// GUI hosts run the frames of the immediate-mode GUI: each frame starts
// Dear ImGui's frame, calls the GUI pass (usually plexa::Engine::GuiPass,
// which runs every component's OnGUI), and renders. A host owns the ImGui
// context and the fonts; one host may exist at a time.
//
// Besides the platform's own input, a host takes injected input, queued in
// steps: each frame applies the next step, so a click (pointer move, press,
// release) spans three frames, as ImGui needs to see a press and a release
// in different frames.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <lumora/platform/gui/context.h>
#include <lumora/platform/gui/fonts.h>
#include <lumora/platform/gui/registry.h>
#include <lumora/platform/gui/types.h>

struct ImGuiContext;

namespace plexa::gui {

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

// Keys that text editing and navigation use, and F1 for tools.
enum class Key {
  Tab,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  PageUp,
  PageDown,
  Home,
  End,
  Insert,
  Delete,
  Backspace,
  Space,
  Enter,
  Escape,
  A,
  C,
  V,
  X,
  Y,
  Z,
  F1,
};

// Whether `key` went down in the frame that is running (pressed by the user
// or injected). Only inside a host's frame.
bool KeyPressed(Key key);

struct Modifiers {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
};

struct HostOptions {
  int width = 1280;  // screen size in GUI pixels (a window host's initial size)
  int height = 960;
  FontOptions fonts;
};

class Host {
 public:
  using GuiPass = std::function<void()>;

  virtual ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Runs one frame with `guiPass` as its GUI pass. A failure thrown by the
  // pass still ends the frame cleanly (areas closed, frame rendered) and is
  // then rethrown; a pass that leaves areas or scroll views open gets them
  // closed and a std::logic_error.
  void RunFrame(const GuiPass& guiPass);
  // plexa::Engine::Step, then a frame whose GUI pass is plexa::Engine::GuiPass.
  void RunEngineFrame();
  // Runs frames until the queued input is used up (at least one frame);
  // returns how many ran.
  int RunUntilInputDone(const GuiPass& guiPass);

  // Injected input, queued.
  void InjectMouseMove(Vec2 position);
  void InjectMouseDown(Vec2 position, MouseButton button = MouseButton::Left);
  void InjectMouseUp(Vec2 position, MouseButton button = MouseButton::Left);
  // Move to `position`, press, release: three frames.
  void InjectClick(Vec2 position, MouseButton button = MouseButton::Left);
  // Wheel turn in notches (positive y scrolls towards the top) with the pointer at `position`.
  void InjectWheel(Vec2 position, Vec2 notches);
  // Text typed into whatever control has the keyboard (UTF-8).
  void InjectText(std::string_view utf8);
  // A key pressed in one frame and released in the next.
  void InjectKey(Key key, Modifiers modifiers = {});
  bool InputPending() const { return !queue_.empty(); }

  // Clicks, as a user's pointer would, the control that the last frame drew
  // with this label (the `occurrence`-th of them): at the centre of its
  // visible part, or the nearest point not covered by a control over it.
  // Returns the point; throws std::runtime_error when there is no such
  // control or nothing of it can be clicked.
  Vec2 Click(std::string_view label, int occurrence = 0);
  Vec2 Click(const ControlRecord& control);

  // The controls of the last finished frame.
  const FrameRecord& LastFrame() const { return context_.last; }
  FontSet& Fonts() { return fonts_; }
  const FontSet& Fonts() const { return fonts_; }
  Vec2 ScreenSize() const;
  std::int64_t FrameCount() const { return frames_; }

 protected:
  explicit Host(const HostOptions& options);

  // Before ImGui::NewFrame: screen size, time step and the platform's input.
  virtual void PrepareFrame() = 0;
  // After ImGui::Render: draws the frame, if the host can.
  virtual void PresentFrame() = 0;
  // Text the user typed (UTF-8), for the text control being edited in the
  // next frame.
  void AddTypedText(std::string_view utf8);
  // After the font atlas was rebuilt between frames.
  virtual void FontAtlasRebuilt() {}
  // Whether injected state replaces the platform's input in frames without
  // an injected step (a headless host has no other input).
  virtual bool InjectionOwnsInput() const = 0;

 private:
  struct InputStep {
    std::optional<Vec2> position;
    std::optional<std::pair<MouseButton, bool>> button;  // button, pressed
    std::optional<std::pair<Key, bool>> key;             // key, pressed
    Modifiers modifiers;
    Vec2 wheel;
    std::string text;
  };
  struct InjectedState {
    Vec2 position{-3.0e38f, -3.0e38f};  // ImGui's "no pointer"
    bool buttons[3] = {false, false, false};
    std::map<Key, bool> keys;
    Modifiers modifiers;
    bool Holding() const;
  };

  void BuildFonts();
  void ApplyInput();

  FontSet fonts_;
  detail::Context context_;
  ImGuiContext* imgui_ = nullptr;
  std::deque<InputStep> queue_;
  InjectedState injected_;
  std::int64_t frames_ = 0;
  bool running_ = false;
};

}  // namespace plexa::gui
