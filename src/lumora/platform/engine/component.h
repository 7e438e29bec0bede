#pragma once

// Components: script objects attached to a scene object. The engine drives
// their steps: Awake when attached, OnEnable/OnDisable when the enabled state
// changes, Start on the first frame after being attached, OnGUI in each
// frame's GUI pass, OnDestroy when destroyed, OnApplicationQuit when the
// application quits. A component receives messages sent by name to its scene
// object through ReceiveMessage, usually implemented with a method table.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa {

class SceneObject;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // The scene object carrying this component; empty once it is destroyed.
  std::shared_ptr<SceneObject> gameObject() const { return object_.lock(); }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Destroyed components, and components whose object was destroyed, count as absent.
  bool IsAlive() const;

  // Runs `task` on the main thread after `delay`, unless this component is
  // destroyed first.
  void Invoke(std::chrono::milliseconds delay, std::function<void()> task);

  // Delivers a message sent by name. Returns false when this component has no
  // message method of that name.
  virtual bool ReceiveMessage(std::string_view /*method*/, const std::string& /*text*/) {
    return false;
  }

  // Whether OnGUI does anything; the GUI pass skips components without one.
  virtual bool HasGui() const { return false; }

 protected:
  friend class SceneObject;
  friend class EngineAccess;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnGUI() {}

 private:
  std::weak_ptr<SceneObject> object_;
  bool enabled_ = true;
  bool started_ = false;
  bool destroyed_ = false;
};

template <class T>
struct MessageMethod {
  std::string_view name;
  void (T::*method)(const std::string& text);
};

// Looks `name` up in a component's message-method table and calls the method.
template <class T, std::size_t N>
bool DispatchMessage(T& self, const MessageMethod<T> (&table)[N], std::string_view name,
                     const std::string& text) {
  for (const MessageMethod<T>& entry : table) {
    if (entry.name == name) {
      (self.*entry.method)(text);
      return true;
    }
  }
  return false;
}

bool IsAlive(const std::shared_ptr<Component>& component);
void Destroy(const std::shared_ptr<Component>& component);

}  // namespace plexa

LUMORA_API_END
