/*
 * Turns a left press into OnMouseDown calls: it drops frames without a usable press, collects the
 * colliders under the pointer, then notifies the objects behind each hit. Handlers may change the
 * scene, so hits are held as Ref and tested again when their turn comes.
 */
#include "platform/physics2d/mouse_press2d.h"

#include <algorithm>
#include <vector>

#include "platform/core/contact_receivers.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/ui/event_system.h"

namespace vt {

void DeliverMouseDown2D(Scene& scene) {
  const Input* input = scene.GetSystem<Input>();
  if (input == nullptr || !input->GetMouseButtonDown(0)) return;
  const Camera* camera = Camera::Main(scene);
  if (camera == nullptr) return;
  // The UI sits above the world: a press on a button is not a press on what lies behind it.
  if (!EventSystem::Of(scene).RaycastAll(input->mousePosition()).empty()) return;
  const Vec3 world = camera->ScreenToWorldPoint({input->mousePosition(), 0.0f});
  std::vector<Ref<Collider2D>> hits;
  for (Collider2D* c : Physics2DWorld::Of(scene).OverlapPoint(world.xy())) hits.emplace_back(c);
  // Each object hears of one press once, however many of its colliders lie under the pointer.
  std::vector<const GameObject*> told;
  for (const Ref<Collider2D>& hit : hits) {
    Collider2D* collider = hit.Get();
    if (collider == nullptr || !collider->isActiveAndEnabled()) continue;
    Rigidbody2D* body = collider->attachedRigidbody();
    GameObject* bodyObject = body != nullptr ? &body->gameObject() : nullptr;
    GameObject& own = collider->gameObject();
    // With colliders on objects A and B that share a body on P, the first hit tells A and P, and
    // the second finds P told and tells only B.
    const bool ownTold = std::find(told.begin(), told.end(), &own) != told.end();
    // Having no body counts as told, so such a collider depends on its own object alone.
    const bool bodyTold = bodyObject == nullptr || std::find(told.begin(), told.end(), bodyObject) != told.end();
    if (ownTold && bodyTold) continue;
    told.push_back(&own);
    if (bodyObject != nullptr) told.push_back(bodyObject);
    ForEachContactReceiver(own, bodyTold ? nullptr : bodyObject, [&hit] { return static_cast<bool>(hit); },
                           [&](Component& c) {
                             // Reached when the own object was told through an earlier hit but its
                             // body's object was not.
                             if (ownTold && &c.gameObject() == &own) return;
                             c.OnMouseDown();
                           });
  }
}

}  // namespace vt
