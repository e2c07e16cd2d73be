// Scene: owns every GameObject, the time, the routines and the engine systems, and runs the
// frame loop in its fixed order. One scene per game (tests make their own).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene_system.h"
#include "platform/core/time.h"

namespace vt {

class Scene {
 public:
  explicit Scene(uint64_t seed = 1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A new active object under `parent` (a root when null), with its lifecycle run at once.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // A new object whose lifecycle waits for FinishConstruction (template instantiation).
  GameObject& CreateObjectUnderConstruction(std::string name, Transform* parent = nullptr);
  // Ends construction of a tree built with CreateObjectUnderConstruction, then runs Awake and
  // OnEnable over it in tree order.
  void FinishConstruction(GameObject& root);

  // Destroy takes effect at the end of the frame; DestroyImmediate at once (refused with a log
  // line while the object's family is being activated or deactivated).
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  void DestroyImmediate(GameObject& object);
  void DestroyImmediate(Component& component);

  // One frame of `dt` unscaled seconds, in the engine's frame order.
  void Frame(float dt);
  // Runs only the deferred destroys (the end of a frame), for loaders that replace trees.
  void FlushDestroys();
  // Once this frame's destroys have run, the heap's free memory goes back to the system (for
  // a whole level torn down: several megabytes come free at once).
  void ReturnFreeMemoryAfterDestroys() { returnFreeMemory_ = true; }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  RoutineScheduler& routines() { return routines_; }

  // Root objects in creation order.
  const std::vector<GameObject*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }
  // Object by slash-separated path from a root ("Canvas/Menu"); active or not.
  GameObject* Find(std::string_view path) const;
  template <typename T> T* FindObjectOfType(bool includeInactive = false) const;
  template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

  // Layers: 32 named slots. NameToLayer gives -1 for an unknown name; LayerFromName adds it.
  int NameToLayer(std::string_view name) const;
  int LayerFromName(std::string_view name);
  std::string_view LayerToName(int layer) const;
  // Bit mask of the named layers (unknown names are skipped).
  uint32_t LayerMask(std::initializer_list<std::string_view> names) const;

  // Systems by type, created on first use.
  template <typename T> T& GetOrAddSystem();
  template <typename T> T* GetSystem() const;

  // True while an activation or deactivation walk covers this object (changes then refused).
  bool IsBusy(const GameObject& object) const;

  // Incremented whenever an object changes parent; lets systems that cache per-hierarchy
  // lookups (which rigid body a collider moves with) re-check only after a change.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  // Incremented whenever a transform's parent link changes (a change of parent, a destroyed
  // tree taken off its parent): with it, the versions up a chain tell whether a world pose
  // worked out before still holds.
  uint64_t parentLinksVersion() const { return parentLinksVersion_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  GameObject& NewObject(std::string name, Transform* parent, bool underConstruction);
  void Activate(GameObject& root);       // root just became active in the hierarchy
  void Deactivate(GameObject& root);     // root just became inactive in the hierarchy
  void EnableCallbacks(Component& c);
  void DisableCallbacks(Component& c);
  void RemoveFromActive(Component& c);
  void DestroyTree(GameObject& object);
  void DestroyComponentNow(Component& c);
  void FreeObject(GameObject& object);
  void ParentChanged(GameObject& object, bool wasActiveInHierarchy);
  void RunStarts();
  template <typename Fn> void ForEachActive(Fn fn);
  void SortSystems();
  std::vector<SceneSystem*> SystemsSnapshot() const;

  Time time_;
  Random random_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> active_;     // enabled components on active objects (may hold nulls)
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<GameObject*> walking_;   // roots of activation walks in progress
  std::array<std::string, 32> layers_;
  std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systemsByType_;
  std::vector<SceneSystem*> systems_;
  double fixedAccumulator_ = 0.0;
  int activeNulls_ = 0;
  bool returnFreeMemory_ = false;  // see ReturnFreeMemoryAfterDestroys
  uint64_t hierarchyVersion_ = 0;
  uint64_t parentLinksVersion_ = 0;
};

template <typename T> std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (GameObject* root : roots_) {
    auto part = root->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

template <typename T> T* Scene::FindObjectOfType(bool includeInactive) const {
  for (GameObject* root : roots_) {
    if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <typename T> T& Scene::GetOrAddSystem() {
  auto it = systemsByType_.find(typeid(T));
  if (it != systemsByType_.end()) return static_cast<T&>(*it->second);
  auto owned = std::make_unique<T>(*this);
  T& ref = *owned;
  systems_.push_back(owned.get());
  systemsByType_.emplace(typeid(T), std::move(owned));
  SortSystems();
  return ref;
}

template <typename T> T* Scene::GetSystem() const {
  auto it = systemsByType_.find(typeid(T));
  return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second.get());
}

}  // namespace vt
