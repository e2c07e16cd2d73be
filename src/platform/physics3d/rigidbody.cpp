/*
 * Sends velocity, force and pose requests for one body either to its Bullet body or, until the
 * world has configured that body, to pending velocities kept in the component. OnEnable adds the
 * component to the scene's Physics3DWorld, and OnDisable or the destructor removes it; rec_ is
 * null outside the world. Velocity changes and impulses act on a configured dynamic body at once,
 * while forces and torques add up in the record. Pose reads come from the transform, not from
 * Bullet.
 */
#include "platform/physics3d/rigidbody.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics3d/detail/world3d.h"
#include "platform/physics3d/physics3d_world.h"

namespace vt {

namespace {

// Multiplies axis by axis, to apply Bullet's linear and angular factors: (2, 3, 4) with factor (1,
// 0, 1) gives (2, 0, 4), so a locked axis gets nothing.
btVector3 Mul(const btVector3& a, const btVector3& b) { return {a.x() * b.x(), a.y() * b.y(), a.z() * b.z()}; }

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  if (rec_ != nullptr) {
    if (auto* w = scene().GetSystem<Physics3DWorld>()) w->impl().Remove(*this);
  }
}

void Rigidbody::OnEnable() { Physics3DWorld::Of(scene()).impl().Add(*this); }

void Rigidbody::OnDisable() {
  if (auto* w = scene().GetSystem<Physics3DWorld>()) w->impl().Remove(*this);
}

Vec3 Rigidbody::velocity() const {
  if (rec_ == nullptr || !rec_->everConfigured) return pendingVelocity_;
  return detail::FromBt(rec_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vec3 v) {
  if (!IsFinite(v)) return;
  if (rec_ == nullptr || !rec_->everConfigured) {
    pendingVelocity_ = v;
    return;
  }
  // Tests the kinematic state last applied to the body, which can lag behind the isKinematic field
  // until the next step.
  if (rec_->applied.kinematic) return;
  rec_->body->setLinearVelocity(detail::ToBt(v));
}

Vec3 Rigidbody::angularVelocity() const {
  if (rec_ == nullptr || !rec_->everConfigured) return pendingAngularVelocity_;
  return detail::FromBt(rec_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (!IsFinite(w)) return;
  if (rec_ == nullptr || !rec_->everConfigured) {
    pendingAngularVelocity_ = w;
    return;
  }
  if (rec_->applied.kinematic) return;
  rec_->body->setAngularVelocity(detail::ToBt(w));
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
  return velocity() + Vec3::Cross(angularVelocity(), worldPoint - position());
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::SetPose(Vec3 p, Quat q) {
  if (!IsFinite(p)) return;
  if (rec_ == nullptr || !rec_->placed) {
    transform().SetPositionAndRotation(p, q);
    return;
  }
  if (rec_->applied.kinematic) {
    transform().SetPositionAndRotation(p, q);  // reached by velocity during the next step
    return;
  }
  Physics3DWorld::Of(scene()).impl().Teleport(*rec_, p, q);
  // Bullet caches the inverse inertia in world axes; without this, torque calls made before the
  // next step would use the old rotation.
  rec_->body->updateInertiaTensor();
}

void Rigidbody::MovePosition(Vec3 p) { transform().SetPosition(p); }
void Rigidbody::MoveRotation(Quat q) { transform().SetRotation(q); }

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (rec_ == nullptr || isKinematic || !IsFinite(force)) return;
  // The fallback keeps the division by m below finite for a zero or negative mass.
  float m = mass > 0.0f ? mass : 1.0f;
  switch (mode) {
    case ForceMode::Force:
      rec_->pendingForce += force;
      break;
    case ForceMode::Acceleration:
      rec_->pendingForce += force * m;
      break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
      Vec3 impulse = mode == ForceMode::Impulse ? force : force * m;
      // isKinematic can already be false while the applied state is still kinematic, so the change
      // is stored as a velocity instead: impulse 6 at mass 2 adds 3.
      if (!rec_->everConfigured || rec_->applied.kinematic) {
        pendingVelocity_ += impulse / m;
      } else {
        rec_->body->applyCentralImpulse(detail::ToBt(impulse));
      }
      break;
    }
  }
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  if (rec_ == nullptr || isKinematic || !IsFinite(force) || !IsFinite(worldPoint)) return;
  Vec3 r = worldPoint - position();
  float m = mass > 0.0f ? mass : 1.0f;
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
      Vec3 f = mode == ForceMode::Force ? force : force * m;
      rec_->pendingForce += f;
      // Force (0, 10, 0) at offset (1, 0, 0) adds torque (0, 0, 10).
      rec_->pendingTorque += Vec3::Cross(r, f);
      break;
    }
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
      Vec3 impulse = mode == ForceMode::Impulse ? force : force * m;
      if (!rec_->everConfigured || rec_->applied.kinematic) {
        pendingVelocity_ += impulse / m;
      } else {
        rec_->body->applyImpulse(detail::ToBt(impulse), detail::ToBt(r));
      }
      break;
    }
  }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (rec_ == nullptr || isKinematic || !IsFinite(torque)) return;
  btRigidBody& body = *rec_->body;
  switch (mode) {
    case ForceMode::Force:
      rec_->pendingTorque += torque;
      break;
    case ForceMode::Acceleration: {
      // Torque that gives this angular acceleration: the inertia times it.
      btMatrix3x3 inv = body.getInvInertiaTensorWorld();
      // A nearly singular inverse inertia has no usable inverse, so such a request adds no torque.
      if (std::fabs(inv.determinant()) > 1e-12f) rec_->pendingTorque += detail::FromBt(inv.inverse() * detail::ToBt(torque));
      break;
    }
    case ForceMode::Impulse:
      if (rec_->everConfigured) body.applyTorqueImpulse(detail::ToBt(torque));
      break;
    case ForceMode::VelocityChange:
      if (rec_->everConfigured) {
        // Set directly, so inertia plays no part; setAngularVelocity ignores the angular factor,
        // so locked axes are masked here.
        body.setAngularVelocity(body.getAngularVelocity() + Mul(detail::ToBt(torque), body.getAngularFactor()));
      } else {
        pendingAngularVelocity_ += torque;
      }
      break;
  }
}

Vec3 Rigidbody::ApplyInverseMass(Vec3 impulse) const {
  if (rec_ == nullptr || !rec_->everConfigured || rec_->applied.kinematic) return {};
  const btRigidBody& body = *rec_->body;
  return detail::FromBt(Mul(detail::ToBt(impulse), body.getLinearFactor()) * body.getInvMass());
}

Vec3 Rigidbody::ApplyInverseInertia(Vec3 angularImpulse) const {
  if (rec_ == nullptr || !rec_->everConfigured || rec_->applied.kinematic) return {};
  const btRigidBody& body = *rec_->body;
  // The factor comes after the tensor, which can turn an impulse about a free axis into spin about
  // a locked one.
  return detail::FromBt(Mul(body.getInvInertiaTensorWorld() * detail::ToBt(angularImpulse), body.getAngularFactor()));
}

}  // namespace vt
