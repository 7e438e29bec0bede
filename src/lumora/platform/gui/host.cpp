/*
 * Runs GUI frames on Dear ImGui and feeds them injected input. The constructor sets up ImGui, the
 * fonts and the context that controls draw into. RunFrame then rebuilds the fonts if needed, lets
 * the derived host prepare, applies input, runs the GUI pass and presents the result. The Inject
 * functions just queue steps, and each frame consumes at most one, so a click spans several
 * frames. Click finds its target in the record of the last finished frame.
 */
#include <imgui.h>

#include <exception>
#include <stdexcept>

#include <lumora/platform/engine/engine.h>
#include <lumora/platform/gui/gui.h>
#include <lumora/platform/gui/host.h>

namespace plexa::gui {
namespace {

ImGuiKey ToImGui(Key key) {
  switch (key) {
    case Key::Tab:
      return ImGuiKey_Tab;
    case Key::LeftArrow:
      return ImGuiKey_LeftArrow;
    case Key::RightArrow:
      return ImGuiKey_RightArrow;
    case Key::UpArrow:
      return ImGuiKey_UpArrow;
    case Key::DownArrow:
      return ImGuiKey_DownArrow;
    case Key::PageUp:
      return ImGuiKey_PageUp;
    case Key::PageDown:
      return ImGuiKey_PageDown;
    case Key::Home:
      return ImGuiKey_Home;
    case Key::End:
      return ImGuiKey_End;
    case Key::Insert:
      return ImGuiKey_Insert;
    case Key::Delete:
      return ImGuiKey_Delete;
    case Key::Backspace:
      return ImGuiKey_Backspace;
    case Key::Space:
      return ImGuiKey_Space;
    case Key::Enter:
      return ImGuiKey_Enter;
    case Key::Escape:
      return ImGuiKey_Escape;
    case Key::A:
      return ImGuiKey_A;
    case Key::C:
      return ImGuiKey_C;
    case Key::V:
      return ImGuiKey_V;
    case Key::X:
      return ImGuiKey_X;
    case Key::Y:
      return ImGuiKey_Y;
    case Key::Z:
      return ImGuiKey_Z;
    // KeyIndex answers F1 before it calls this function, so the case is here to complete the
    // switch.
    case Key::F1:
      break;
  }
  return ImGuiKey_Escape;
}

// Where a key's state is in io.KeysDown. Dear ImGui 1.86 names no function
// keys; F1 sits at its USB HID usage, which is also its SDL scancode, so the
// window host's platform backend and injected input meet there.
int KeyIndex(Key key) {
  constexpr int kF1Usage = 0x3A;
  // Index 58 lies above the indices of the identity key map, so F1 shares no slot with another key
  // there.
  if (key == Key::F1) return kF1Usage;
  return ImGui::GetIO().KeyMap[ToImGui(key)];
}

}  // namespace

// The false turns off key repeat: a held key counts once, in the frame in which it goes down.
bool KeyPressed(Key key) {
  if (!InFrame()) throw std::logic_error("keys are known only inside a GUI host's frame");
  return ImGui::IsKeyPressed(KeyIndex(key), false);
}

// Released keys stay in the map with the value false, so the values have to be checked, not
// whether the map is empty.
bool Host::InjectedState::Holding() const {
  if (buttons[0] || buttons[1] || buttons[2]) return true;
  for (const auto& [key, down] : keys) {
    if (down) return true;
  }
  return false;
}

Host::Host(const HostOptions& options) : fonts_(options.fonts), context_(fonts_) {
  // Tested before the ImGui context is created, because a constructor that throws does not get its
  // destructor run.
  if (detail::Context::Current() != nullptr) {
    throw std::logic_error("only one GUI host may exist at a time");
  }
  IMGUI_CHECKVERSION();
  imgui_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.DisplaySize = ImVec2(static_cast<float>(options.width), static_cast<float>(options.height));
  // Identity key map; a platform backend replaces it with its own key codes.
  for (int key = 0; key < ImGuiKey_COUNT; ++key) io.KeyMap[key] = key;

  // Controls are windows of exactly their rectangle: no padding, border,
  // rounding or minimum size may change that.
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowPadding = ImVec2(0, 0);
  style.WindowBorderSize = 0.0f;
  style.WindowRounding = 0.0f;
  // ImGui's default minimum is larger and would enlarge the windows of small or mostly clipped
  // controls.
  style.WindowMinSize = ImVec2(1, 1);
  // The same gap that laid-out controls get in an area, so a list looks alike inside and outside a
  // scroll view.
  style.ItemSpacing = ImVec2(kLayoutSpacing, kLayoutSpacing);
  style.FrameRounding = 0.0f;
  style.ScrollbarRounding = 0.0f;

  BuildFonts();
  detail::Context::Current() = &context_;
}

Host::~Host() {
  // Cleared first, so a control call made afterwards throws instead of reaching a destroyed
  // context.
  detail::Context::Current() = nullptr;
  ImGui::DestroyContext(imgui_);
}

void Host::BuildFonts() {
  ImGuiIO& io = ImGui::GetIO();
  fonts_.Build(*io.Fonts);
  // Set again after each build, since the build invalidates the fonts of the previous one.
  io.FontDefault = fonts_.DefaultFont();
}

Vec2 Host::ScreenSize() const {
  const ImGuiIO& io = ImGui::GetIO();
  return {io.DisplaySize.x, io.DisplaySize.y};
}

// Throws what the GUI pass threw, or std::logic_error when the pass left scopes open, but in both
// cases after the frame has been completed, so the next RunFrame starts from a clean state.
void Host::RunFrame(const GuiPass& guiPass) {
  if (running_) throw std::logic_error("a GUI frame cannot start inside another");
  // Done before NewFrame, as the atlas must not change while a frame is using its fonts.
  // Characters first asked for in one frame therefore appear in the next.
  if (fonts_.NeedsBuild()) {
    BuildFonts();
    FontAtlasRebuilt();
  }
  PrepareFrame();
  // Follows PrepareFrame so that injected state overrides what the host set there, and precedes
  // NewFrame, which reads the input.
  ApplyInput();
  ImGui::NewFrame();
  const ImGuiIO& io = ImGui::GetIO();
  context_.BeginFrame({io.DisplaySize.x, io.DisplaySize.y});
  running_ = true;
  std::exception_ptr failure;
  try {
    if (guiPass) guiPass();
    context_.DrawOverControls();
  } catch (...) {
    // Held back because ImGui's frame has begun and must still be ended and rendered.
    failure = std::current_exception();
  }
  running_ = false;
  const int unclosed = context_.EndFrame();
  ImGui::Render();
  ++frames_;
  PresentFrame();
  // Goes before the check for open scopes, since an exception that leaves the pass midway usually
  // leaves scopes open too.
  if (failure) std::rethrow_exception(failure);
  if (unclosed > 0) {
    throw std::logic_error("the GUI pass left " + std::to_string(unclosed) +
                           " areas or scroll views open");
  }
}

void Host::RunEngineFrame() {
  Engine::Step();
  RunFrame(&Engine::GuiPass);
}

// Runs at least one frame, even with nothing queued, so a fresh record exists on return.
int Host::RunUntilInputDone(const GuiPass& guiPass) {
  int frames = 0;
  do {
    RunFrame(guiPass);
    ++frames;
  } while (InputPending());
  return frames;
}

// Taking one step per frame gives a press and its release separate frames, so ImGui sees both
// changes. A step overwrites just the position, button or key it carries, but its modifiers always
// replace the previous ones.
void Host::ApplyInput() {
  ImGuiIO& io = ImGui::GetIO();
  std::optional<InputStep> step;
  if (!queue_.empty()) {
    step = std::move(queue_.front());
    queue_.pop_front();
    if (step->position) injected_.position = *step->position;
    if (step->button)
      injected_.buttons[static_cast<int>(step->button->first)] = step->button->second;
    if (step->key) injected_.keys[step->key->first] = step->key->second;
    injected_.modifiers = step->modifiers;
  }
  // With no step, nothing held and a host that has its own input, io is left alone and the real
  // mouse and keyboard count. The frame of a release still has its step, so the release is
  // written.
  if (step || injected_.Holding() || InjectionOwnsInput()) {
    io.MousePos = ImVec2(injected_.position.x, injected_.position.y);
    for (int i = 0; i < 3; ++i) io.MouseDown[i] = injected_.buttons[i];
    // Includes released keys, whose false has to reach io as well.
    for (const auto& [key, down] : injected_.keys) io.KeysDown[KeyIndex(key)] = down;
    io.KeyCtrl = injected_.modifiers.ctrl;
    io.KeyShift = injected_.modifiers.shift;
    io.KeyAlt = injected_.modifiers.alt;
  }
  if (step) {
    io.MouseWheel += step->wheel.y;
    io.MouseWheelH += step->wheel.x;
    if (!step->text.empty()) {
      // Dear ImGui's own widgets (none of ours) read its queue.
      io.AddInputCharactersUTF8(step->text.c_str());
      AddTypedText(step->text);
    }
  }
}

void Host::AddTypedText(std::string_view utf8) { context_.typed.append(utf8); }

void Host::InjectMouseMove(Vec2 position) {
  InputStep step;
  step.position = position;
  queue_.push_back(std::move(step));
}

// Until the matching InjectMouseUp is applied, Holding stays true and injected state overrides the
// host's own input, as a drag needs.
void Host::InjectMouseDown(Vec2 position, MouseButton button) {
  InputStep step;
  step.position = position;
  step.button = {button, true};
  queue_.push_back(std::move(step));
}

void Host::InjectMouseUp(Vec2 position, MouseButton button) {
  InputStep step;
  step.position = position;
  step.button = {button, false};
  queue_.push_back(std::move(step));
}

void Host::InjectClick(Vec2 position, MouseButton button) {
  // The pointer arrives before it presses, as a real one does, so the
  // control under it is hovered in the frame of the press.
  InjectMouseMove(position);
  InjectMouseDown(position, button);
  InjectMouseUp(position, button);
}

void Host::InjectWheel(Vec2 position, Vec2 notches) {
  // A frame of its own for the move lets ImGui find the window under the pointer before the wheel
  // turns.
  InjectMouseMove(position);
  InputStep step;
  step.position = position;
  step.wheel = notches;
  queue_.push_back(std::move(step));
}

void Host::InjectText(std::string_view utf8) {
  InputStep step;
  step.text = std::string(utf8);
  queue_.push_back(std::move(step));
}

// Takes two frames. For Ctrl+A, the first has both keys down; the second step carries no
// modifiers, so A and Ctrl are released together.
void Host::InjectKey(Key key, Modifiers modifiers) {
  InputStep down;
  down.key = {key, true};
  down.modifiers = modifiers;
  queue_.push_back(std::move(down));
  InputStep up;
  up.key = {key, false};
  queue_.push_back(std::move(up));
}

// Needs a finished frame in which the label was drawn, and throws otherwise. `occurrence` chooses
// among controls with the same label.
Vec2 Host::Click(std::string_view label, int occurrence) {
  const ControlRecord* control = LastFrame().Find(label, occurrence);
  if (control == nullptr) {
    throw std::runtime_error("no control labelled \"" + std::string(label) +
                             "\" was drawn in the last frame");
  }
  return Click(*control);
}

Vec2 Host::Click(const ControlRecord& control) {
  const std::optional<Vec2> point = LastFrame().ClickPoint(control);
  if (!point) {
    throw std::runtime_error("the " + std::string(ToString(control.kind)) + " \"" + control.label +
                             "\" cannot be clicked: nothing of it is visible");
  }
  // Only queued here: the move, the press and the release take three more frames, and the control
  // has to stay under the point for that long.
  InjectClick(*point);
  return *point;
}

}  // namespace plexa::gui
