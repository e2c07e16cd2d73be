/*
 * The throw is a coroutine that polls the rope flag and then applies its steps in a fixed order.
 */
#include "levels/thrown_body.h"

#include "items/item_util.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "linking/rope_controller.h"

namespace vantrel {

// References and callback are taken by value because they are used after the waits, when the
// caller's own variables may be gone.
vt::Routine ThrownBody::Throw(vt::Ref<vt::Rigidbody> body, vt::Ref<vt::Collider> collider, float delay, vt::Vec3 force,
                              std::function<void()> then) {
  co_await vt::Until([] { return ItemUtil::RopeFlag(&RopeController::isCheckedRope); });
  if (delay > 0.0f) co_await vt::Seconds(delay);
  // Must come before AddForce: a kinematic body ignores forces.
  if (body) body->isKinematic = false;
  if (collider) collider->SetEnabled(true);
  if (body) body->AddForce(force);
  if (then) then();
}

}  // namespace vantrel
