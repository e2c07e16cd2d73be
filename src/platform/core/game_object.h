// GameObject: a node of the scene tree with a name, one tag, one layer, an active flag, a
// Transform and an ordered list of components. Created and destroyed through its Scene.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace vt {

class GameObject : public Object {
 public:
  ~GameObject() override;

  Scene& scene() const { return *scene_; }
  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // Layer index 0..31; names live in the scene's layer table.
  int layer() const { return layer_; }
  void SetLayer(int layer);
  std::string_view layerName() const;

  bool activeSelf() const { return activeSelf_; }
  // Active and every ancestor active: only then do components get callbacks and colliders
  // and renderers exist in their worlds.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // May be called from lifecycle callbacks: a walk in progress stops where the change applies.
  void SetActive(bool active);

  // Adds a component of type T (constructed with args). On an active object it is awoken and
  // enabled before this returns; on an inactive one Awake waits for the first activation.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args);
  // Takes ownership of an already constructed component (used by the template loader).
  Component& AddComponentInstance(std::unique_ptr<Component> component, std::string typeName);

  template <typename T> T* GetComponent() const;
  template <typename T> std::vector<T*> GetComponents() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T> T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // True while the object is still being assembled (by the template loader): no lifecycle
  // callbacks run until the scene finishes it.
  bool underConstruction() const { return underConstruction_; }
  bool pendingDestroy() const { return pendingDestroy_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  explicit GameObject(Scene& scene);

  void AttachComponent(std::unique_ptr<Component> component, std::string typeName);
  void RunAwakeAndEnable(Component& c);
  template <typename T> void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  Scene* scene_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool underConstruction_ = false;
  bool pendingDestroy_ = false;
  int32_t sceneIndex_ = -1;
};

// ---- template definitions ----

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *owned;
  AttachComponent(std::move(owned), std::string());
  return ref;
}

template <typename T> T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->pendingDestroy_) continue;
    if (auto* t = c->template As<T>()) return t;
  }
  return nullptr;
}

template <typename T> std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->pendingDestroy_) continue;
    if (auto* t = c->template As<T>()) out.push_back(t);
  }
  return out;
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_) {
    if (c->pendingDestroy_) continue;
    if (auto* t = c->template As<T>()) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (Transform* child : transform_->children()) {
    child->gameObject().CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <typename T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <typename T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <typename T> T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t != nullptr; t = t->parent()) {
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  }
  return nullptr;
}

template <typename T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace vt
