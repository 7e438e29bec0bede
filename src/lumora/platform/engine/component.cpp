#include <lumora/platform/engine/component.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/engine_state.h>
#include <lumora/platform/engine/scene.h>

namespace plexa {

bool Component::IsAlive() const {
  if (destroyed_) return false;
  auto object = object_.lock();
  return object && object->IsAlive();
}

void Component::SetEnabled(bool enabled) {
  Engine::RequireMainThread("plexa::Component::SetEnabled");
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!IsAlive()) return;
  if (enabled)
    OnEnable();
  else
    OnDisable();
}

void Component::Invoke(std::chrono::milliseconds delay, std::function<void()> task) {
  // A timed task asked for on another thread refuses; it never starts the engine.
  detail::RequireBoundMainThread("plexa::Component::Invoke");
  auto& state = EngineState::Get();
  // A delay too long for the clock saturates to "never".
  const auto due = Time::Later(Time::Now(), delay);
  state.timers.push_back({due, state.nextTimerSequence++, weak_from_this(), std::move(task)});
}

bool IsAlive(const std::shared_ptr<Component>& component) {
  return component && component->IsAlive();
}

void Destroy(const std::shared_ptr<Component>& component) {
  Engine::RequireMainThread("plexa::Destroy (a component)");
  if (!component || EngineAccess::Destroyed(*component)) return;
  auto object = component->gameObject();
  const bool wasAlive = component->IsAlive();
  if (wasAlive && component->Enabled()) EngineAccess::OnDisable(*component);
  EngineAccess::Destroyed(*component) = true;
  if (wasAlive) EngineAccess::OnDestroy(*component);
  if (object) object->Detach(component.get());
}

}  // namespace plexa
