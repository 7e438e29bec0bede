#pragma once

// A GUI host in a desktop window: SDL2 for the window and input, Dear ImGui's
// SDL renderer backend for drawing. Works under a virtual X display (Xvfb)
// with the software renderer, and without any display on SDL's offscreen
// video driver.

#include <filesystem>
#include <optional>
#include <string>

#include <lumora/platform/gui/host.h>
#include <lumora/platform/gui/image.h>

struct SDL_Window;
struct SDL_Renderer;

namespace plexa::gui {

struct WindowOptions : HostOptions {
  std::string title = "Lumora";
  bool resizable = true;
  bool hidden = false;
  // The software renderer runs everywhere (also under Xvfb); otherwise an
  // accelerated one is tried first.
  bool softwareRenderer = false;
  // SDL video driver ("x11", "wayland", "offscreen"); empty: SDL's choice.
  std::string videoDriver;
  Color clearColor{0.12f, 0.12f, 0.14f, 1.0f};
};

class WindowHost : public Host {
 public:
  // Throws std::runtime_error when SDL cannot open the window.
  explicit WindowHost(const WindowOptions& options = {});
  ~WindowHost() override;

  // Whether the user asked to close the window (events are read each frame).
  bool QuitRequested() const { return quitRequested_; }

  // The last frame as it is on screen (drawn again off screen and read back).
  Image Capture();
  void SaveScreenshot(const std::filesystem::path& path) { WritePng(Capture(), path); }

  // Whether an X11 or Wayland display is there to open windows on.
  static bool DisplayAvailable();

 protected:
  void PrepareFrame() override;
  void PresentFrame() override;
  void FontAtlasRebuilt() override;
  // Real input drives the window; injected input only while it is being replayed.
  bool InjectionOwnsInput() const override { return false; }

 private:
  void Draw();

  Color clearColor_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool quitRequested_ = false;
  bool sdlInitialised_ = false;
  bool platformInitialised_ = false;
  bool rendererInitialised_ = false;
};

}  // namespace plexa::gui
