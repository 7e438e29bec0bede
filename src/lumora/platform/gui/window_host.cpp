#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <lumora/platform/gui/window_host.h>

namespace plexa::gui {
namespace {

[[noreturn]] void FailSdl(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

Uint8 Channel(float value) {
  return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

WindowHost::WindowHost(const WindowOptions& options)
    : Host(options), clearColor_(options.clearColor) {
  try {
    if (!options.videoDriver.empty()) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str());
    }
    if (options.softwareRenderer) {
      // Otherwise SDL backs the software renderer's window surface with a GL
      // texture, loading the GL stack (and its leaks) for nothing.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) FailSdl("SDL cannot start its video");
    sdlInitialised_ = true;
    Uint32 flags = options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (window_ == nullptr) FailSdl("SDL cannot open a window");
    if (!options.softwareRenderer) {
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    }
    // No GPU (a virtual display, a container): draw in software.
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) FailSdl("SDL cannot create a renderer");
    if (!ImGui_ImplSDL2_InitForSDLRenderer(window_)) {
      throw std::runtime_error("the ImGui SDL platform backend did not start");
    }
    platformInitialised_ = true;
    if (!ImGui_ImplSDLRenderer_Init(renderer_)) {
      throw std::runtime_error("the ImGui SDL renderer backend did not start");
    }
    rendererInitialised_ = true;
  } catch (...) {
    // The destructor does not run for a half-built object; undo here.
    this->~WindowHost();
    throw;
  }
}

WindowHost::~WindowHost() {
  if (rendererInitialised_) ImGui_ImplSDLRenderer_Shutdown();
  if (platformInitialised_) ImGui_ImplSDL2_Shutdown();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (sdlInitialised_) SDL_Quit();
  rendererInitialised_ = platformInitialised_ = sdlInitialised_ = false;
  renderer_ = nullptr;
  window_ = nullptr;
}

bool WindowHost::DisplayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

void WindowHost::PrepareFrame() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    // The backend hands typed text to Dear ImGui's 16-bit queue, which
    // cannot hold characters outside the Basic Multilingual Plane; our text
    // controls take it as UTF-8.
    if (event.type == SDL_TEXTINPUT) AddTypedText(event.text.text);
    if (event.type == SDL_QUIT) quitRequested_ = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
        event.window.windowID == SDL_GetWindowID(window_)) {
      quitRequested_ = true;
    }
  }
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // Two frames within one timer tick would give a zero step, which ImGui rejects.
  ImGuiIO& io = ImGui::GetIO();
  if (io.DeltaTime <= 0.0f) io.DeltaTime = 1.0e-4f;
}

void WindowHost::Draw() {
  SDL_SetRenderDrawColor(renderer_, Channel(clearColor_.r), Channel(clearColor_.g),
                         Channel(clearColor_.b), Channel(clearColor_.a));
  SDL_RenderClear(renderer_);
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

void WindowHost::PresentFrame() {
  Draw();
  SDL_RenderPresent(renderer_);
}

void WindowHost::FontAtlasRebuilt() {
  ImGui_ImplSDLRenderer_DestroyFontsTexture();
  ImGui_ImplSDLRenderer_CreateFontsTexture();
}

Image WindowHost::Capture() {
  if (ImGui::GetDrawData() == nullptr || FrameCount() == 0) {
    throw std::logic_error("there is no frame to capture yet");
  }
  // What was presented is gone from the back buffer; draw the same frame
  // again (its draw data stays valid until the next frame starts) and read it.
  Draw();
  Image image;
  if (SDL_GetRendererOutputSize(renderer_, &image.width, &image.height) != 0) {
    FailSdl("SDL cannot tell the renderer's size");
  }
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                           image.width * 4) != 0) {
    FailSdl("SDL cannot read the rendered pixels");
  }
  return image;
}

}  // namespace plexa::gui
