#pragma once

#include <memory>
#include <stdexcept>

#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/scene.h>
#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

// The live component of type T on `sceneObject`, attaching a new one when it
// has none; a second T is never attached. An absent or destroyed object is a
// caller error, reported as std::invalid_argument. Main thread only: on any
// other thread it is refused (Engine::RequireMainThread) before it looks.
template <class T>
std::shared_ptr<T> GetOrAddComponent(const std::shared_ptr<plexa::SceneObject>& sceneObject) {
  plexa::Engine::RequireMainThread("GetOrAddComponent");
  if (!plexa::IsAlive(sceneObject))
    throw std::invalid_argument("GetOrAddComponent: no live scene object");
  if (auto existing = sceneObject->GetComponent<T>()) return existing;
  return sceneObject->AddComponent<T>();
}

LUMORA_API_END
