/*
 * Enabling a joint adds it to the scene's 2D world and disabling it removes it. The hinge readings
 * go through rec_ to the Box2D joint and convert its radians to degrees.
 */
#include "platform/physics2d/joint2d.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics2d/detail/world2d.h"
#include "platform/physics2d/physics2d_world.h"

namespace vt {

Joint2D::~Joint2D() = default;

Rigidbody2D* Joint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

// A record can exist before its Box2D joint does, so both pointers are tested.
bool Joint2D::isBuilt() const { return rec_ != nullptr && rec_->joint2 != nullptr; }

void Joint2D::OnEnable() { Physics2DWorld::Of(scene()).impl().AddJoint(*this); }

void Joint2D::OnDisable() {
  if (rec_ == nullptr) return;
  // GetSystem, unlike Of, does not create a world just to leave it.
  if (auto* world = scene().GetSystem<Physics2DWorld>()) world->impl().RemoveJoint(*this);
}

float HingeJoint2D::jointAngle() const {
  if (!isBuilt()) return 0.0f;
  return static_cast<const b2RevoluteJoint*>(jointRec()->joint2)->GetJointAngle() * kRadToDeg;
}

float HingeJoint2D::jointSpeed() const {
  if (!isBuilt()) return 0.0f;
  return static_cast<const b2RevoluteJoint*>(jointRec()->joint2)->GetJointSpeed() * kRadToDeg;
}

}  // namespace vt
