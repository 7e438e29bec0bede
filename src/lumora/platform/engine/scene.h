#pragma once

// Scene objects: named holders of components. Several objects may share a
// name; FindObject returns the oldest live one, in constant time. LoadScene destroys every
// object that was not marked with DontDestroyOnLoad. Scene operations belong
// to the main thread: each of them, reads and marks included (GetComponent,
// IsAlive, DontDestroyOnLoad), refuses a call on any other thread with the
// error of Engine::RequireMainThread before doing anything of it. The name
// alone, fixed at creation, may be read anywhere.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <lumora/platform/engine/component.h>
#include <lumora/platform/engine/engine.h>
#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa {

class SceneObject : public std::enable_shared_from_this<SceneObject> {
  struct Key {};

 public:
  SceneObject(Key, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  static std::shared_ptr<SceneObject> Create(std::string name);

  const std::string& Name() const { return name_; }
  bool IsAlive() const;

  // Keeps this object alive across scene loads.
  void DontDestroyOnLoad();
  bool IsPersistent() const;

  // The first live component of type T, or empty.
  template <class T>
  std::shared_ptr<T> GetComponent() const {
    static_assert(std::is_base_of_v<Component, T>);
    Engine::RequireMainThread("plexa::SceneObject::GetComponent");
    for (const auto& component : components_) {
      if (!component->IsAlive()) continue;
      if (auto typed = std::dynamic_pointer_cast<T>(component)) return typed;
    }
    return nullptr;
  }

  // Attaches a new component of type T (runs its Awake and OnEnable). A
  // component that only its own class and the engine may make has a
  // constructor taking a T::ConstructionKey, whose default constructor is
  // private and open to SceneObject.
  template <class T>
  std::shared_ptr<T> AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    // Checked before the component is made, so nothing of a refused call is done.
    Engine::RequireMainThread("plexa::SceneObject::AddComponent");
    std::shared_ptr<T> component;
    if constexpr (requires { typename T::ConstructionKey; }) {
      component = std::make_shared<T>(typename T::ConstructionKey{});
    } else {
      component = std::make_shared<T>();
    }
    Attach(component);
    return component;
  }

  // The live components, in order of attaching.
  std::vector<std::shared_ptr<Component>> Components() const;

 private:
  friend void Destroy(const std::shared_ptr<SceneObject>& object);
  friend void Destroy(const std::shared_ptr<Component>& component);
  friend class EngineAccess;

  void Attach(const std::shared_ptr<Component>& component);
  void Detach(const Component* component);

  std::string name_;
  bool alive_ = true;
  bool persistent_ = false;
  std::vector<std::shared_ptr<Component>> components_;
};

std::shared_ptr<SceneObject> CreateObject(std::string name);
std::shared_ptr<SceneObject> FindObject(std::string_view name);
// Every live object, in order of creation.
std::vector<std::shared_ptr<SceneObject>> AllObjects();
bool IsAlive(const std::shared_ptr<SceneObject>& object);
void Destroy(const std::shared_ptr<SceneObject>& object);
// Destroys every object not marked to survive scene loads.
void LoadScene();

}  // namespace plexa

LUMORA_API_END
