#include <mutex>

#include <lumora/platform/engine/application.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/engine_state.h>
#include <lumora/platform/engine/guarded.h>
#include <lumora/platform/engine/scene.h>

namespace plexa {
namespace {
std::mutex gNameMutex;
std::string& ProductNameStorage() {
  static auto* name = new std::string;
  return *name;
}
}  // namespace

void Application::SetProductName(std::string name) {
  std::lock_guard lock(gNameMutex);
  ProductNameStorage() = std::move(name);
}

std::string Application::ProductName() {
  std::lock_guard lock(gNameMutex);
  return ProductNameStorage();
}

void Application::Quit() {
  Engine::RequireMainThread("plexa::Application::Quit");
  auto& state = EngineState::Get();
  if (state.quitting) return;
  state.quitting = true;
  // A quit step that fails is logged as the frame step logs its failures;
  // the components after it still get theirs (a session still closes).
  for (const auto& object : AllObjects()) {
    for (const auto& component : object->Components()) {
      if (!component->IsAlive()) continue;  // destroyed by an earlier quit step
      detail::Guarded("OnApplicationQuit", [&] { EngineAccess::OnApplicationQuit(*component); });
    }
  }
}

bool Application::IsQuitting() { return EngineState::Get().quitting; }

}  // namespace plexa
