/*
 * Ties a joint's record in the 3D world to the component's enabled time, and reads hinge angle and
 * speed from the built constraint and its bodies, giving 0 while nothing is built.
 */
#include "platform/physics3d/joint.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics3d/detail/world3d.h"
#include "platform/physics3d/physics3d_world.h"

namespace vt {

Joint::~Joint() {
  if (rec_ != nullptr) {
    // GetSystem, unlike Of in OnEnable, does not create a world just to leave it.
    if (auto* w = scene().GetSystem<Physics3DWorld>()) w->impl().Remove(*this);
  }
}

void Joint::OnEnable() { Physics3DWorld::Of(scene()).impl().Add(*this); }

void Joint::OnDisable() {
  if (auto* w = scene().GetSystem<Physics3DWorld>()) w->impl().Remove(*this);
}

bool Joint::isBuilt() const { return rec_ != nullptr && rec_->constraint != nullptr; }

float HingeJoint::angle() const {
  if (!isBuilt()) return 0.0f;
  auto* c = static_cast<btHingeConstraint*>(rec_->constraint.get());
  return c->getHingeAngle() * kRadToDeg;
}

float HingeJoint::velocity() const {
  if (!isBuilt()) return 0.0f;
  const detail::JointRec3D& j = *rec_;
  btVector3 w = j.a->body->getAngularVelocity();
  // Relative spin: 3 rad/s against 1 about the axis leaves 2, about 115 degrees per second.
  if (j.b != nullptr) w -= j.b->body->getAngularVelocity();
  Vec3 axisWorld = transform().rotation() * axis.Normalized();
  return Vec3::Dot(detail::FromBt(w), axisWorld) * kRadToDeg;
}

}  // namespace vt
