// How physics contacts reach components: every active, enabled component of the collider's
// object and, when it is a different object, of its rigid body's object hears of it. Shared by
// the 2D and 3D worlds.
#pragma once

#include <vector>

#include "platform/core/game_object.h"

namespace vt {

// Calls fn(component) for each receiver in order. Receivers are collected first, so callbacks
// may add or destroy components; delivery stops as soon as `stillLive()` turns false (one of
// the two colliders is gone or switched off).
template <typename StillLive, typename Fn>
void ForEachContactReceiver(GameObject& colliderObject, GameObject* bodyObject, StillLive stillLive, Fn fn) {
  Ref<GameObject> objects[2] = {Ref<GameObject>(&colliderObject), Ref<GameObject>()};
  if (bodyObject != nullptr && bodyObject != &colliderObject) objects[1] = Ref<GameObject>(bodyObject);
  for (const Ref<GameObject>& objRef : objects) {
    GameObject* obj = objRef.Get();
    if (obj == nullptr) continue;
    std::vector<Ref<Component>> receivers;
    receivers.reserve(obj->components().size());
    for (const auto& c : obj->components()) receivers.emplace_back(c.get());
    for (const Ref<Component>& r : receivers) {
      if (!stillLive()) return;
      Component* c = r.Get();
      if (c == nullptr || !c->isActiveAndEnabled()) continue;
      fn(*c);
    }
  }
}

}  // namespace vt
