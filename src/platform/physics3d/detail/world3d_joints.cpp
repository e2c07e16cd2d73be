// Hinge and fixed joints of the 3D world: built when both bodies are in the world, rebuilt when
// their fields change, motors refreshed every step.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics3d/detail/world3d.h"

namespace vt::detail {

namespace {

// A rotation whose x axis is `axis` (unit), for joint frames.
btQuaternion FrameFromAxis(const btVector3& axis) {
  btVector3 x = axis.normalized();
  // The helper must not run parallel to x, or the cross product below would vanish. Axis (0, 1, 0)
  // takes (1, 0, 0) as its helper; axis (1, 0, 0) takes (0, 1, 0) and gives the identity rotation.
  btVector3 helper = std::fabs(x.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(1, 0, 0);
  btVector3 z = x.cross(helper).normalized();
  btVector3 y = z.cross(x);
  // btMatrix3x3 takes its values row by row, so this order puts x, y and z in the columns and the
  // rotation carries local x onto `axis`.
  btMatrix3x3 m(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
  btQuaternion q;
  m.getRotation(q);
  return q;
}

}  // namespace

// Only the record is made here; SyncJoints builds the constraint once the bodies are in the world.
// A second call for a joint that has a record does nothing.
void World3D::Add(Joint& j) {
  if (j.rec_ != nullptr) return;
  auto rec = std::make_unique<JointRec3D>();
  rec->id = nextId_++;
  rec->joint = &j;
  j.rec_ = rec.get();
  joints_.push_back(std::move(rec));
}

void World3D::Remove(Joint& j) {
  JointRec3D* rec = j.rec_;
  if (rec == nullptr) return;
  DestroyConstraint(*rec);
  j.rec_ = nullptr;
  joints_.erase(std::remove_if(joints_.begin(), joints_.end(), [&](const auto& r) { return r.get() == rec; }),
                joints_.end());
}

int World3D::jointCount() const {
  return static_cast<int>(std::count_if(joints_.begin(), joints_.end(), [](const auto& j) { return j->constraint != nullptr; }));
}

void World3D::DestroyConstraint(JointRec3D& j) {
  if (!j.constraint) return;
  // Bullet keeps a plain pointer to the constraint, so it must leave the world before reset()
  // frees it.
  dynamics_->removeConstraint(j.constraint.get());
  j.constraint.reset();
  j.a = nullptr;
  j.b = nullptr;
}

// The records stay and only the constraints go, since those refer to the Bullet body directly;
// SyncJoints can build them again later.
void World3D::DropJointsOf(BodyRec3D& b) {
  for (auto& j : joints_) {
    if (j->a == &b || j->b == &b) DestroyConstraint(*j);
  }
}

// Needs j.a set. A refusal leaves the constraint null, so SyncJoints tries again on its next run,
// while badInput keeps the same warning from being logged again.
void World3D::BuildConstraint(JointRec3D& j) {
  Joint& jt = *j.joint;
  Transform& ta = j.a->rb->transform();
  Vec3 axisLocal = jt.axis.Normalized();
  const std::string& name = jt.gameObject().name();
  auto refuse = [&](const std::string& why) {
    if (j.badInput != why) Log::Warning("Joint on '" + name + "': " + why + "; the joint is not built");
    j.badInput = why;
  };
  if (axisLocal == Vec3{} || !IsFinite(jt.axis)) return refuse("axis must be a non-zero vector");
  if (!IsFinite(jt.anchor) || !IsFinite(jt.connectedAnchor)) return refuse("anchors must be finite");
  j.badInput.clear();

  Vec3 worldAnchor = ta.TransformPoint(jt.anchor);
  Vec3 worldAxis = ta.rotation() * axisLocal;
  btTransform poseA(ToBt(ta.rotation()), ToBt(ta.position()));
  btVector3 pivotA = poseA.inverse() * ToBt(worldAnchor);
  btRigidBody* bodyB = worldAnchor_.get();
  // Without a connected body poseB stays the identity, so the pivot and axis on that side are
  // plain world coordinates.
  btTransform poseB = btTransform::getIdentity();
  if (j.b != nullptr) {
    Transform& tb = j.b->rb->transform();
    poseB = btTransform(ToBt(tb.rotation()), ToBt(tb.position()));
    bodyB = j.b->body.get();
    if (jt.autoConfigureConnectedAnchor) {
      jt.connectedAnchor = tb.InverseTransformPoint(worldAnchor);
    }
  } else if (jt.autoConfigureConnectedAnchor) {
    jt.connectedAnchor = worldAnchor;
  }
  btVector3 pivotB = j.b != nullptr
                         ? poseB.inverse() * ToBt(j.b->rb->transform().TransformPoint(jt.connectedAnchor))
                         : ToBt(jt.connectedAnchor);
  // The transpose of a rotation is its inverse, so this turns the world axis into body B's frame.
  btVector3 axisB = poseB.getBasis().transpose() * ToBt(worldAxis);

  if (auto* hinge = dynamic_cast<HingeJoint*>(&jt)) {
    auto c = std::make_unique<btHingeConstraint>(*j.a->body, *bodyB, pivotA, pivotB, ToBt(axisLocal), axisB);
    if (hinge->useLimits) {
      c->setLimit(hinge->limits.min * kDegToRad, hinge->limits.max * kDegToRad);
    } else {
      c->setLimit(1.0f, -1.0f);  // lower above upper: free
    }
    j.constraint = std::move(c);
  } else {
    btTransform frameA(FrameFromAxis(ToBt(axisLocal)), pivotA);
    // Chosen so that poseB * frameB equals poseA * frameA: both frames coincide at build, and the
    // joint holds the relative pose the bodies have now.
    btTransform frameB = poseB.inverse() * poseA * frameA;
    j.constraint = std::make_unique<btFixedConstraint>(*j.a->body, *bodyB, frameA, frameB);
  }
  // Bullet's flag means "disable collisions between the linked bodies", hence the negation.
  dynamics_->addConstraint(j.constraint.get(), !jt.enableCollision);
  j.builtAnchor = jt.anchor;
  j.builtAxis = jt.axis;
  j.builtConnectedAnchor = jt.connectedAnchor;
  j.builtAuto = jt.autoConfigureConnectedAnchor;
  j.builtCollision = jt.enableCollision;
  if (auto* hinge = dynamic_cast<HingeJoint*>(&jt)) {
    j.builtLimits = hinge->useLimits;
    j.builtLimitValues = hinge->limits;
  }
}

void World3D::SyncJoints(float dt) {
  for (auto& jp : joints_) {
    JointRec3D& j = *jp;
    Joint& jt = *j.joint;
    Rigidbody* own = jt.GetComponent<Rigidbody>();
    BodyRec3D* a = own != nullptr ? own->rec_ : nullptr;
    Rigidbody* other = jt.connectedBody.Get();
    BodyRec3D* b = other != nullptr ? other->rec_ : nullptr;
    if (own == nullptr) {
      if (j.badInput != "no body") {
        Log::Warning("Joint on '" + jt.gameObject().name() + "': needs a Rigidbody on its own object; the joint is not built");
      }
      j.badInput = "no body";
      DestroyConstraint(j);
      continue;
    }
    if (j.badInput == "no body") j.badInput.clear();
    // A joint whose connected body is its own body is never ready.
    bool ready = a != nullptr && a->inWorld && (other == nullptr || (b != nullptr && b->inWorld)) && a != b;
    if (!ready) {
      DestroyConstraint(j);
      continue;
    }
    auto* hinge = dynamic_cast<HingeJoint*>(&jt);
    // connectedAnchor counts only when set by hand, because an automatic build writes it itself.
    // Motor fields are left out: they are applied below without a rebuild.
    bool changed = j.constraint == nullptr || j.a != a || j.b != b || jt.anchor != j.builtAnchor ||
                   jt.axis != j.builtAxis || jt.autoConfigureConnectedAnchor != j.builtAuto ||
                   (!jt.autoConfigureConnectedAnchor && jt.connectedAnchor != j.builtConnectedAnchor) ||
                   jt.enableCollision != j.builtCollision ||
                   (hinge != nullptr && (hinge->useLimits != j.builtLimits || !(hinge->limits == j.builtLimitValues)));
    if (changed) {
      DestroyConstraint(j);
      // Set after DestroyConstraint, which clears both, and before BuildConstraint, which reads
      // them.
      j.a = a;
      j.b = b;
      BuildConstraint(j);
      if (!j.constraint) {
        j.a = nullptr;
        j.b = nullptr;
        continue;
      }
    }
    if (hinge != nullptr) {
      auto* c = static_cast<btHingeConstraint*>(j.constraint.get());
      bool on = hinge->useMotor;
      if (on && hinge->motor.freeSpin) {
        // A free-spinning motor only drives: it lets go once the hinge turns at least as fast.
        float v = hinge->velocity();
        float target = hinge->motor.targetVelocity;
        // With a target of 90, a hinge at 120 degrees per second is let go and one at 60 is
        // driven; for -90 the comparison flips, so -120 is let go.
        if ((target >= 0.0f && v >= target) || (target < 0.0f && v <= target)) on = false;
      }
      // Bullet wants radians per second and a maximum impulse per step, so torque is multiplied by
      // dt: 10 N*m at 0.02 s gives 0.2.
      c->enableAngularMotor(on, hinge->motor.targetVelocity * kDegToRad, std::max(0.0f, hinge->motor.force) * dt);
    }
  }
}

}  // namespace vt::detail
