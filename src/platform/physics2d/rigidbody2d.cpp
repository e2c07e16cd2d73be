/*
 * The component side of a 2D body: rec_ links it to its Box2D body while it is in the world. With
 * a record, calls act on that body; without one, velocities are kept as pending values, the pose
 * is read from the transform, and forces and move targets are dropped. Angles are degrees in this
 * interface and radians in Box2D, so they are converted at this boundary.
 */
#include "platform/physics2d/rigidbody2d.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics2d/detail/world2d.h"
#include "platform/physics2d/physics2d_world.h"

namespace vt {

namespace {
// Forces act on dynamic bodies only. A body made dynamic by code this frame becomes one in the
// world at the next step; a force added right after the switch must not be lost to that delay.
bool ReadyForForces(Rigidbody2D& rb, detail::BodyRec* rec) {
  // A body outside the world has nothing to push, and the force is not kept for later.
  if (rec == nullptr) return false;
  // Only the switch to dynamic is brought forward. After a switch away from it, the Box2D body
  // still takes forces until it is synced.
  if (rb.bodyType == RigidbodyType2D::Dynamic && rec->body->GetType() != b2_dynamicBody) {
    Physics2DWorld::Of(rb.scene()).impl().SyncBodyNow(*rec);
  }
  return rec->body->GetType() == b2_dynamicBody;
}

// The result is true in every case so that callers can join it to their test with &&: the warning
// is logged only for a bad value, and the caller then returns.
bool Refuse(const Rigidbody2D& rb, const char* what) {
  Log::Warning("Rigidbody2D on '" + rb.transform().Path() + "': " + what + " must be finite; ignored");
  return true;
}
}  // namespace

Rigidbody2D::Rigidbody2D() = default;
Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::OnEnable() { Physics2DWorld::Of(scene()).impl().AddBody(*this); }

void Rigidbody2D::OnDisable() {
  if (rec_ == nullptr) return;
  if (auto* world = scene().GetSystem<Physics2DWorld>()) world->impl().RemoveBody(*this);
}

Vec2 Rigidbody2D::velocity() const {
  return rec_ != nullptr ? detail::FromB2(rec_->body->GetLinearVelocity()) : pendingVelocity_;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (!IsFinite(v) && Refuse(*this, "velocity")) return;
  if (rec_ == nullptr) {
    pendingVelocity_ = v;
    return;
  }
  rec_->body->SetLinearVelocity(detail::ToB2(v));
  if (rec_->body->GetType() == b2_kinematicBody) {
    // The flag covers both parts of the motion: setting a zero velocity on a body that still spins
    // leaves it true.
    rec_->userVelocity = v != Vec2{} || rec_->body->GetAngularVelocity() != 0.0f;
  }
}

float Rigidbody2D::angularVelocity() const {
  return rec_ != nullptr ? rec_->body->GetAngularVelocity() * kRadToDeg : pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond) && Refuse(*this, "angular velocity")) return;
  if (rec_ == nullptr) {
    // Kept in degrees as given, unlike the value stored in the Box2D body.
    pendingAngularVelocity_ = degreesPerSecond;
    return;
  }
  rec_->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
  if (rec_->body->GetType() == b2_kinematicBody) {
    // Mirror of SetVelocity: a zero spin clears the flag only if the linear velocity is zero too.
    rec_->userVelocity = degreesPerSecond != 0.0f || rec_->body->GetLinearVelocity() != b2Vec2(0.0f, 0.0f);
  }
}

Vec2 Rigidbody2D::position() const {
  return rec_ != nullptr ? detail::FromB2(rec_->body->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
  return rec_ != nullptr ? rec_->body->GetAngle() * kRadToDeg : detail::World2D::TransformPose(transform()).angle * kRadToDeg;
}

float Rigidbody2D::resolvedMass() const { return rec_ != nullptr ? rec_->body->GetMass() : 0.0f; }

bool Rigidbody2D::IsAwake() const { return rec_ != nullptr && rec_->body->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (rec_ != nullptr) rec_->body->SetAwake(true);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!IsFinite(force) && Refuse(*this, "force")) return;
  if (!ReadyForForces(*this, rec_)) return;
  if (mode == ForceMode2D::Impulse) {
    // The true wakes a sleeping body, since Box2D discards what is applied to one that stays
    // asleep. An impulse of 2 on a 4 kg body adds 0.5 units per second at once; a force of 2 adds
    // 0.01 over a step of 0.02 s.
    rec_->body->ApplyLinearImpulseToCenter(detail::ToB2(force), true);
  } else {
    rec_->body->ApplyForceToCenter(detail::ToB2(force), true);
  }
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
  if ((!IsFinite(force) || !IsFinite(worldPoint)) && Refuse(*this, "force and position")) return;
  if (!ReadyForForces(*this, rec_)) return;
  if (mode == ForceMode2D::Impulse) {
    // Away from the centre of mass this changes the spin as well as the velocity.
    rec_->body->ApplyLinearImpulse(detail::ToB2(force), detail::ToB2(worldPoint), true);
  } else {
    rec_->body->ApplyForce(detail::ToB2(force), detail::ToB2(worldPoint), true);
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!std::isfinite(torque) && Refuse(*this, "torque")) return;
  if (!ReadyForForces(*this, rec_)) return;
  if (mode == ForceMode2D::Impulse) {
    rec_->body->ApplyAngularImpulse(torque, true);
  } else {
    rec_->body->ApplyTorque(torque, true);
  }
}

void Rigidbody2D::MovePosition(Vec2 position) {
  if (!IsFinite(position) && Refuse(*this, "MovePosition target")) return;
  if (rec_ == nullptr) return;
  // The target is only stored for the next step, and a later call before then replaces it. The
  // flag is needed because (0, 0) is a valid target, and rotation has its own so that either can
  // be moved alone.
  rec_->hasMovePosition = true;
  rec_->movePosition = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!std::isfinite(degrees) && Refuse(*this, "MoveRotation target")) return;
  if (rec_ == nullptr) return;
  rec_->hasMoveRotation = true;
  rec_->moveAngle = degrees * kDegToRad;
}

}  // namespace vt
