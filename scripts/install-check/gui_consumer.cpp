// The GUI side of the installed plugin, as the guide names it: the headless
// host (Lumora::gui), the log console and the inspector's overlay (Lumora::gui)
// and a test scene (Lumora::scenes), run for two frames.
#include <cstdio>
#include <exception>
#include <memory>

#include <lumora/inspector/overlay.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/log.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/gui/headless_host.h>
#include <lumora/scenes/game_demo.h>
#include <lumora/services/log_component.h>

int main() {
  try {
    plexa::Engine::BindMainThread();
    plexa::gui::HeadlessHost host;
    auto console = plexa::CreateObject("Console")->AddComponent<LogComponent>();
    lumora::inspector::ShowOverlay(true);
    const auto scene = std::make_shared<GameDemo>();  // linked, not started
    host.RunEngineFrame();
    plexa::Log::Info("gui-consumer: one line for the console");
    host.RunEngineFrame();
    std::printf("gui-consumer: the console holds %zu entries\n", console->Logs().size());
    return console->Logs().size() == 1 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gui-consumer: %s\n", e.what());
    return 1;
  }
}
