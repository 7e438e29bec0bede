#include "hosts.h"

#include <exception>
#include <string>

#include <lumora/platform/gui/headless_host.h>

#include "player.h"
#if LUMORA_PLAYER_HAVE_WINDOW
#include <SDL.h>

#include <lumora/platform/gui/window_host.h>
#endif

namespace lumora::player {
namespace {

namespace gui = plexa::gui;

#if LUMORA_PLAYER_HAVE_WINDOW
// The video driver SDL chooses here ("x11", "wayland", "offscreen", ...),
// asked without opening a window; empty when SDL cannot start its video.
std::string VideoDriver() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string name = driver != nullptr ? driver : "";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return name;
}
#endif

}  // namespace

std::unique_ptr<gui::Host> OpenHost(const Options& options, bool& window) {
  gui::HostOptions size;
  size.width = options.width;
  size.height = options.height;
  window = false;
#if LUMORA_PLAYER_HAVE_WINDOW
  if (!options.headless) {
    if (!gui::WindowHost::DisplayAvailable()) {
      Note("no display (DISPLAY and WAYLAND_DISPLAY are unset): running headless");
    } else {
      gui::WindowOptions windowOptions;
      static_cast<gui::HostOptions&>(windowOptions) = size;
      windowOptions.title = "Lumora player: " + std::string(ToString(options.scene));
      // With a display variable that leads nowhere SDL falls back to a driver
      // without a screen: its window no one would see, nor close.
      if (const std::string driver = VideoDriver(); driver == "offscreen" || driver == "dummy") {
        Note("no display (SDL has only its \"" + driver + "\" video driver): running headless");
        return std::make_unique<gui::HeadlessHost>(size);
      }
      try {
        auto host = std::make_unique<gui::WindowHost>(windowOptions);
        window = true;
        return host;
      } catch (const std::exception& failure) {
        Note(std::string("cannot open a window (") + failure.what() + "): running headless");
      }
    }
  }
#else
  if (!options.headless) Note("built without the window host: running headless");
#endif
  return std::make_unique<gui::HeadlessHost>(size);
}

}  // namespace lumora::player
