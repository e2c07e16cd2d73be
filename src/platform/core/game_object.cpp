/*
 * Builds a game object with its Transform and carries out changes to its layer, active flag and
 * component list. Attached components join the list first and are then awoken and enabled if the
 * object is assembled and active. Changes of the active flag go to the scene only when the parent
 * chain is active.
 */
#include "platform/core/game_object.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace vt {

GameObject::GameObject(Scene& scene) : scene_(&scene) {
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  t->typeName_ = "Transform";
  transform_ = t.get();
  // Added directly, not through AttachComponent, so the Transform comes first and no Awake runs
  // here.
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warning("GameObject '" + name() + "': layer " + std::to_string(layer) + " out of range 0..31");
    return;
  }
  layer_ = layer;
}

std::string_view GameObject::layerName() const { return scene_->LayerToName(layer_); }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root counts as having an active parent.
  bool parentActive = transform_->parent() == nullptr || transform_->parent()->gameObject().activeInHierarchy();
  if (!parentActive) return;  // nothing changes in the hierarchy
  if (underConstruction_) {
    activeInHierarchy_ = active;
    return;
  }
  if (active) {
    scene_->Activate(*this);
  } else {
    scene_->Deactivate(*this);
  }
}

Component& GameObject::AddComponentInstance(std::unique_ptr<Component> component, std::string typeName) {
  Component& ref = *component;
  AttachComponent(std::move(component), std::move(typeName));
  return ref;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, std::string typeName) {
  Component& c = *component;
  c.gameObject_ = this;
  c.typeName_ = std::move(typeName);
  // Stored before Awake runs, so the callback can already find the component on its object.
  components_.push_back(std::move(component));
  if (!underConstruction_ && activeInHierarchy_) RunAwakeAndEnable(c);
}

void GameObject::RunAwakeAndEnable(Component& c) {
  if (!c.awoken_) {
    // Set before the call, so a nested pass cannot run Awake twice.
    c.awoken_ = true;
    c.Awake();
  }
  // Awake may have deactivated the object or disabled the component.
  if (c.enabled_ && activeInHierarchy_ && !c.callbacksOn_ && !c.pendingDestroy_) scene_->EnableCallbacks(c);
}

}  // namespace vt
