/*
 * Keeps two views of the scene in EngineState in step: a list of objects in creation order and an
 * index from each name to the objects sharing it. Create adds to both; Destroy removes from both
 * after tearing down the object's components. Attach ties a new component to its object and queues
 * its start before running its first callbacks. Access is confined to the main thread, so the
 * shared state is used without a lock.
 */
#include <algorithm>

#include <lumora/platform/engine/engine.h>
#include <lumora/platform/engine/engine_state.h>
#include <lumora/platform/engine/scene.h>

namespace plexa {

SceneObject::SceneObject(Key, std::string name) : name_(std::move(name)) {}

std::shared_ptr<SceneObject> SceneObject::Create(std::string name) {
  Engine::RequireMainThread("plexa::CreateObject");
  auto object = std::make_shared<SceneObject>(Key{}, std::move(name));
  auto& state = EngineState::Get();
  state.objects.push_back(object);
  auto named = state.objectsByName.find(object->Name());
  // The first object of a name opens an empty list; later ones append, so the front stays the
  // oldest.
  if (named == state.objectsByName.end()) {
    named = state.objectsByName.emplace(object->Name(), decltype(named->second)()).first;
  }
  named->second.push_back(object);
  return object;
}

bool SceneObject::IsAlive() const {
  Engine::RequireMainThread("plexa::SceneObject::IsAlive");
  return alive_;
}

void SceneObject::DontDestroyOnLoad() {
  Engine::RequireMainThread("plexa::SceneObject::DontDestroyOnLoad");
  persistent_ = true;
}

bool SceneObject::IsPersistent() const {
  Engine::RequireMainThread("plexa::SceneObject::IsPersistent");
  return persistent_;
}

std::vector<std::shared_ptr<Component>> SceneObject::Components() const {
  Engine::RequireMainThread("plexa::SceneObject::Components");
  std::vector<std::shared_ptr<Component>> live;
  for (const auto& component : components_)
    if (component->IsAlive()) live.push_back(component);
  return live;
}

void SceneObject::Attach(const std::shared_ptr<Component>& component) {
  Engine::RequireMainThread("plexa::SceneObject::AddComponent");
  EngineAccess::SetObject(*component, shared_from_this());
  components_.push_back(component);
  // Queued before Awake runs, so a component that Awake attaches lands behind this one, here and
  // in components_.
  EngineState::Get().pendingStarts.push_back(component);
  EngineAccess::Awake(*component);
  // Awake may have destroyed or disabled the component, and then OnEnable is skipped.
  if (component->IsAlive() && component->Enabled()) EngineAccess::OnEnable(*component);
}

void SceneObject::Detach(const Component* component) {
  std::erase_if(components_, [component](const auto& c) { return c.get() == component; });
}

std::shared_ptr<SceneObject> CreateObject(std::string name) {
  return SceneObject::Create(std::move(name));
}

std::shared_ptr<SceneObject> FindObject(std::string_view name) {
  Engine::RequireMainThread("plexa::FindObject");
  const auto& byName = EngineState::Get().objectsByName;
  const auto named = byName.find(name);
  // front() is valid because Destroy drops a name whose list becomes empty.
  return named == byName.end() ? nullptr : named->second.front();
}

std::vector<std::shared_ptr<SceneObject>> AllObjects() {
  Engine::RequireMainThread("plexa::AllObjects");
  std::vector<std::shared_ptr<SceneObject>> live;
  for (const auto& object : EngineState::Get().objects)
    if (object->IsAlive()) live.push_back(object);
  return live;
}

bool IsAlive(const std::shared_ptr<SceneObject>& object) { return object && object->IsAlive(); }

void Destroy(const std::shared_ptr<SceneObject>& object) {
  Engine::RequireMainThread("plexa::Destroy (a scene object)");
  if (!IsAlive(object)) return;
  // Copies: OnDestroy steps may attach or destroy components. One attached
  // meanwhile is destroyed in the next pass; the passes are bounded so that a
  // component re-attaching itself forever cannot hang the frame.
  for (int pass = 0; pass < 8 && !object->components_.empty(); ++pass) {
    const auto components = object->components_;
    for (const auto& component : components) Destroy(component);
  }
  // Cleared only after the passes, so the object still counts as alive while its components are
  // destroyed.
  object->alive_ = false;
  object->components_.clear();
  auto& state = EngineState::Get();
  std::erase(state.objects, object);
  if (auto named = state.objectsByName.find(object->Name()); named != state.objectsByName.end()) {
    std::erase(named->second, object);
    // With two objects named "door", destroying the older leaves the younger in front; destroying
    // that one too removes the name.
    if (named->second.empty()) state.objectsByName.erase(named);
  }
}

void LoadScene() {
  Engine::RequireMainThread("plexa::LoadScene");
  // A copy, since Destroy erases from the list being walked. An object already destroyed along
  // with an earlier one is skipped by Destroy, and one created meanwhile is not in the copy and
  // stays.
  const auto objects = EngineState::Get().objects;
  for (const auto& object : objects)
    if (!object->IsPersistent()) Destroy(object);
}

}  // namespace plexa
