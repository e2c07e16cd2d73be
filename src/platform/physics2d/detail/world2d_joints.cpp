// Joints of the 2D world: hinge (revolute), fixed (weld) and spring (distance) joints built
// from their components' fields, kept in step with later changes, and rebuilt when a body
// they hold on to leaves and comes back.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics2d/detail/world2d.h"

namespace vt::detail {

namespace {

// Subtracts the position, then turns by the negative angle. The pose holds no scale, matching a
// Box2D body. With a pose at (1,0) turned 90 degrees, world (1,2) gives d = (0,2) and the result
// (2,0).
Vec2 ToLocal(const Pose2& pose, Vec2 world) {
  Vec2 d = world - pose.p;
  float cs = std::cos(pose.angle);
  float sn = std::sin(pose.angle);
  return {cs * d.x + sn * d.y, -sn * d.x + cs * d.y};
}

// Box2D derives the two constants from the frequency and the masses of the joined bodies, so the
// joint must already exist. At frequency 0 both stay zero, and the rod set up by SetSpringLength
// holds the distance instead.
void Stiffness(const SpringJoint2D& s, b2DistanceJoint& d) {
  float stiffness = 0.0f;
  float damping = 0.0f;
  if (s.frequency > 0.0f) {
    b2LinearStiffness(stiffness, damping, s.frequency, std::max(0.0f, s.dampingRatio), d.GetBodyA(), d.GetBodyB());
  }
  d.SetStiffness(stiffness);
  d.SetDamping(damping);
}

// The weld softens only in rotation, so the angular helper works from the bodies' inertia. Zero
// stiffness is Box2D's rigid weld, which is what frequency 0 gives.
void Stiffness(const FixedJoint2D& f, b2WeldJoint& w) {
  float stiffness = 0.0f;
  float damping = 0.0f;
  if (f.frequency > 0.0f) {
    b2AngularStiffness(stiffness, damping, f.frequency, std::max(0.0f, f.dampingRatio), w.GetBodyA(), w.GetBodyB());
  }
  w.SetStiffness(stiffness);
  w.SetDamping(damping);
}

// A spring of frequency 0 is a rod: Box2D makes a distance joint rigid when min == max.
void SetSpringLength(const SpringJoint2D& s, b2DistanceJoint& d, float length) {
  // Box2D raises a too short length to its own minimum and returns what it took. The rod limits
  // below must use that value and not the requested one, for instance when the distance is 0.
  length = d.SetLength(length);
  bool rod = !(s.frequency > 0.0f);
  d.SetMinLength(rod ? length : 0.0f);
  d.SetMaxLength(rod ? length : FLT_MAX);
}

// Swapped limits are put in order, since Box2D asserts that lower is not above upper. A min of 90
// and a max of -45 give about (-0.785, 1.571).
std::pair<float, float> LimitsRadians(const JointAngleLimits2D& l) {
  float lo = std::min(l.min, l.max) * kDegToRad;
  float hi = std::max(l.min, l.max) * kDegToRad;
  return {lo, hi};
}

// At most one of the three pointers is set, so only that kind's own fields are tested after the
// shared anchors. Box2D asserts on or spreads NaN, so a joint that fails here is not built, and
// SyncJoint takes down one that is already running.
bool FiniteFields(const Joint2D& j, const HingeJoint2D* h, const FixedJoint2D* f, const SpringJoint2D* s) {
  if (!IsFinite(j.anchor) || !IsFinite(j.connectedAnchor)) return false;
  if (h != nullptr) {
    return std::isfinite(h->motor.motorSpeed) && std::isfinite(h->motor.maxMotorTorque) &&
           std::isfinite(h->limits.min) && std::isfinite(h->limits.max);
  }
  if (f != nullptr) return std::isfinite(f->frequency) && std::isfinite(f->dampingRatio);
  if (s != nullptr) return std::isfinite(s->distance) && std::isfinite(s->frequency) && std::isfinite(s->dampingRatio);
  return true;
}

}  // namespace

namespace {
// The concrete joint, told by its kind (no dynamic_cast on the per-step path).
template <typename T>
T* As(Joint2D& j, bool match) {
  // The cast is unchecked: match must come from the joint's own kind_. A mismatch gives null,
  // which the callers' if chains rely on.
  return match ? static_cast<T*>(&j) : nullptr;
}
}  // namespace

const char* JointKind(const Joint2D& j) {
  if (dynamic_cast<const HingeJoint2D*>(&j) != nullptr) return "HingeJoint2D";
  if (dynamic_cast<const FixedJoint2D*>(&j) != nullptr) return "FixedJoint2D";
  if (dynamic_cast<const SpringJoint2D*>(&j) != nullptr) return "SpringJoint2D";
  return "Joint2D";
}

// A joint that already has a record is left alone, so adding twice does no harm. The record sits
// behind a unique_ptr, so its address stays put when joints_ grows; rec_ and the Box2D user data
// both point at it.
void World2D::AddJoint(Joint2D& j) {
  if (j.rec_ != nullptr) return;
  auto rec = std::make_unique<JointRec>();
  rec->joint = &j;
  j.rec_ = rec.get();
  joints_.push_back(std::move(rec));
  // Built at the next step: its bodies may come later in this activation, and fields set right
  // after AddComponent must count.
}

// The Box2D side goes first, while the record still holds its pointers. Erasing the entry frees
// the record, so jr must not be used after that.
void World2D::RemoveJoint(Joint2D& j) {
  JointRec* jr = j.rec_;
  if (jr == nullptr) return;
  DestroyJoint(*jr);
  j.rec_ = nullptr;
  auto it = std::find_if(joints_.begin(), joints_.end(), [&](const auto& p) { return p.get() == jr; });
  if (it != joints_.end()) joints_.erase(it);
}

// The joint goes before the pin body, because Box2D destroys a body's joints along with it and
// joint2 would be left dangling. The record itself survives, ready for another BuildJoint.
void World2D::DestroyJoint(JointRec& jr) {
  if (jr.joint2 != nullptr) {
    world_.DestroyJoint(jr.joint2);
    jr.joint2 = nullptr;
  }
  if (jr.anchorBody != nullptr) {
    world_.DestroyBody(jr.anchorBody);
    jr.anchorBody = nullptr;
  }
}

// Expects joint2 to be null. Each early return leaves it null, which makes SyncJoint try again at
// the next step, so a joint starts by itself once its bodies are there.
void World2D::BuildJoint(JointRec& jr) {
  Joint2D& j = *jr.joint;
  std::string who = std::string(JointKind(j)) + " on '" + j.transform().Path() + "'";
  auto wait = [&](const std::string& why) {
    // The attempt repeats every step, so a reason is logged only when it differs from the last
    // one. Success clears it, and the same trouble later is reported again.
    if (jr.waitingFor != why) Log::Warning(who + ": " + why);
    jr.waitingFor = why;
  };
  Rigidbody2D* own = j.attachedRigidbody();
  Rigidbody2D* other = j.connectedBody.Get();
  if (own == nullptr) return wait("needs a Rigidbody2D on its object; the joint waits for one");
  if (own->rec_ == nullptr) return wait("its Rigidbody2D is not in the physics world; the joint waits for it");
  // Box2D asserts that a joint's two bodies differ.
  if (other == own) return wait("connectedBody is its own body; the joint is left out");
  if (other != nullptr && other->rec_ == nullptr) {
    // A connected body switched off on purpose (an item hidden when it is won or lost) simply
    // holds nothing until it is back; only a body missing for another reason is worth a line.
    if (!other->isActiveAndEnabled()) {
      jr.waitingFor = "connected body inactive";
      return;
    }
    return wait("connectedBody '" + other->transform().Path() + "' is not in the physics world; the joint waits for it");
  }
  auto* hinge = As<HingeJoint2D>(j, j.kind_ == Joint2D::Kind::Hinge);
  auto* fixed = As<FixedJoint2D>(j, j.kind_ == Joint2D::Kind::Fixed);
  auto* spring = As<SpringJoint2D>(j, j.kind_ == Joint2D::Kind::Spring);
  if (!FiniteFields(j, hinge, fixed, spring)) return wait("a field is not a finite number; the joint is left out until it is");
  jr.waitingFor.clear();

  Transform& ownT = own->transform();
  Pose2 poseB = TransformPose(ownT);
  // TransformPoint takes the object's scale into account while ToLocal does not, so the scale ends
  // up in the Box2D anchor. With scale 2 at the origin, anchor (1,0) becomes (2,0) on the body.
  Vec3 anchorWorld3 = ownT.TransformPoint({j.anchor.x, j.anchor.y, 0.0f});
  Vec2 anchorWorld = anchorWorld3.xy();
  // The result is written back into the component: in the connected object's local space, or in
  // world space when there is none. The lines below read it the same way.
  if (j.autoConfigureConnectedAnchor) {
    j.connectedAnchor = other != nullptr ? other->transform().InverseTransformPoint(anchorWorld3).xy() : anchorWorld;
  }
  Vec2 connectedWorld = other != nullptr
                            ? other->transform().TransformPoint({j.connectedAnchor.x, j.connectedAnchor.y, 0.0f}).xy()
                            : j.connectedAnchor;
  // The joint's own body is always B, and the connected body or the pin is A. The reference angle
  // and the waking in SyncJoint depend on this order.
  b2Body* bodyB = own->rec_->body;
  b2Body* bodyA = nullptr;
  Pose2 poseA;
  if (other != nullptr) {
    bodyA = other->rec_->body;
    poseA = TransformPose(other->transform());
    if (jr.anchorBody != nullptr) {
      world_.DestroyBody(jr.anchorBody);
      jr.anchorBody = nullptr;
    }
  } else {
    // A fixed point of the world is a body of its own, so it can move when the anchor does.
    if (jr.anchorBody == nullptr) {
      b2BodyDef def;
      // A default body definition makes a static body, so the pin holds still under any load.
      jr.anchorBody = world_.CreateBody(&def);
    }
    jr.anchorBody->SetTransform(ToB2(connectedWorld), 0.0f);
    bodyA = jr.anchorBody;
    // The pin's origin lies on the point itself, so localA comes out as (0,0) and moving the pin
    // later moves the anchor without a rebuild.
    poseA = {connectedWorld, 0.0f};
  }
  b2Vec2 localA = ToB2(ToLocal(poseA, connectedWorld));
  b2Vec2 localB = ToB2(ToLocal(poseB, anchorWorld));
  // The pose at build time becomes the joint's zero angle. With B at 30 degrees and A at 10, the
  // reference is 20 and the hinge starts at 0, from where its limits count. A rebuild therefore
  // sets a new zero.
  float referenceAngle = poseB.angle - poseA.angle;

  if (auto* h = hinge) {
    b2RevoluteJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = localA;
    def.localAnchorB = localB;
    def.referenceAngle = referenceAngle;
    def.collideConnected = j.enableCollision;
    def.enableMotor = h->useMotor;
    def.motorSpeed = h->motor.motorSpeed * kDegToRad;
    def.maxMotorTorque = std::max(0.0f, h->motor.maxMotorTorque);
    def.enableLimit = h->useLimits;
    auto [lo, hi] = LimitsRadians(h->limits);
    def.lowerAngle = lo;
    def.upperAngle = hi;
    jr.joint2 = world_.CreateJoint(&def);
    // These copies are what SyncJoint compares with, so they hold the raw component fields and not
    // the converted values.
    jr.useMotor = h->useMotor;
    jr.motor = h->motor;
    jr.useLimits = h->useLimits;
    jr.limits = h->limits;
  } else if (auto* f = fixed) {
    b2WeldJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = localA;
    def.localAnchorB = localB;
    def.referenceAngle = referenceAngle;
    def.collideConnected = j.enableCollision;
    jr.joint2 = world_.CreateJoint(&def);
    Stiffness(*f, *static_cast<b2WeldJoint*>(jr.joint2));
    jr.frequency = f->frequency;
    jr.dampingRatio = f->dampingRatio;
  } else if (auto* s = spring) {
    // The measured length goes into the component too: points at (3,4) and (0,0) give 5. This
    // happens only on a build, so later changes to the field count as the user's.
    if (s->autoConfigureDistance) s->distance = (connectedWorld - anchorWorld).Length();
    b2DistanceJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = localA;
    def.localAnchorB = localB;
    def.length = std::max(0.0f, s->distance);
    def.collideConnected = j.enableCollision;
    jr.joint2 = world_.CreateJoint(&def);
    auto* d = static_cast<b2DistanceJoint*>(jr.joint2);
    SetSpringLength(*s, *d, std::max(0.0f, s->distance));
    Stiffness(*s, *d);
    jr.distance = s->distance;
    jr.frequency = s->frequency;
    jr.dampingRatio = s->dampingRatio;
  }
  jr.joint2->GetUserData().pointer = reinterpret_cast<uintptr_t>(&jr);
  jr.own = own;
  jr.connected = other;
  jr.anchor = j.anchor;
  jr.connectedAnchor = j.connectedAnchor;
  jr.enableCollision = j.enableCollision;
  // Creating a joint does not wake its bodies in Box2D, and a sleeping one would not react to it.
  bodyB->SetAwake(true);
}

// Runs for each joint in every step, after masses are settled, because stiffness is computed from
// them. What Box2D can change on a live joint is passed on; the rest leads to a rebuild.
void World2D::SyncJoint(JointRec& jr) {
  Joint2D& j = *jr.joint;
  if (jr.joint2 == nullptr) {
    BuildJoint(jr);
    return;
  }
  Rigidbody2D* other = j.connectedBody.Get();
  // A body held to the world and placed somewhere else by code (dragged, snapped, tweened)
  // takes its world point along while the joint configures itself, as a pin carried with it.
  if (other == nullptr && j.autoConfigureConnectedAnchor && jr.own != nullptr && jr.own == j.attachedRigidbody() &&
      jr.own->rec_ != nullptr && jr.own->rec_->chainMoved) {
    // Only the field changes here. The comparison with jr.connectedAnchor further down then moves
    // the pin body.
    j.connectedAnchor = jr.own->transform().TransformPoint({j.anchor.x, j.anchor.y, 0.0f}).xy();
  }
  auto* hinge = As<HingeJoint2D>(j, j.kind_ == Joint2D::Kind::Hinge);
  auto* fixed = As<FixedJoint2D>(j, j.kind_ == Joint2D::Kind::Fixed);
  auto* spring = As<SpringJoint2D>(j, j.kind_ == Joint2D::Kind::Spring);
  // Bodies, local anchors and enableCollision are fixed when a Box2D joint is created. A changed
  // connectedAnchor counts only with a connected body, since a world point is handled by moving
  // the pin.
  bool rebuild = j.attachedRigidbody() != jr.own || other != jr.connected || j.anchor != jr.anchor ||
                 j.enableCollision != jr.enableCollision || (other != nullptr && j.connectedAnchor != jr.connectedAnchor);
  // With a field that is not finite, BuildJoint reports it and stops, so the old joint is gone
  // until the field is mended.
  if (rebuild || !FiniteFields(j, hinge, fixed, spring)) {
    DestroyJoint(jr);
    BuildJoint(jr);
    return;
  }
  b2Joint* joint = jr.joint2;
  if (other == nullptr && j.connectedAnchor != jr.connectedAnchor) {
    jr.anchorBody->SetTransform(ToB2(j.connectedAnchor), 0.0f);
    jr.connectedAnchor = j.connectedAnchor;
    // Moving the static pin does not wake the body hanging on it.
    joint->GetBodyB()->SetAwake(true);
  }
  if (auto* h = hinge) {
    auto* r = static_cast<b2RevoluteJoint*>(joint);
    if (h->useMotor != jr.useMotor) r->EnableMotor(h->useMotor);
    if (!(h->motor == jr.motor)) {
      r->SetMotorSpeed(h->motor.motorSpeed * kDegToRad);
      r->SetMaxMotorTorque(std::max(0.0f, h->motor.maxMotorTorque));
    }
    if (h->useLimits != jr.useLimits) r->EnableLimit(h->useLimits);
    if (!(h->limits == jr.limits)) {
      auto [lo, hi] = LimitsRadians(h->limits);
      r->SetLimits(lo, hi);
    }
    jr.useMotor = h->useMotor;
    jr.motor = h->motor;
    jr.useLimits = h->useLimits;
    jr.limits = h->limits;
  } else if (auto* f = fixed) {
    // Masses change with body types, so a soft weld's stiffness is kept up to date.
    if (f->frequency > 0.0f || jr.frequency > 0.0f) Stiffness(*f, *static_cast<b2WeldJoint*>(joint));
    // Stored after the test above, so a change from 5 to 0 still runs Stiffness once and turns the
    // weld rigid.
    jr.frequency = f->frequency;
    jr.dampingRatio = f->dampingRatio;
  } else if (auto* s = spring) {
    auto* d = static_cast<b2DistanceJoint*>(joint);
    // The length limits depend on the distance and on being a rod or not. Going from frequency 2
    // to 3 touches only the stiffness; going from 0 to 3 also frees the length.
    if (s->distance != jr.distance || (s->frequency > 0.0f) != (jr.frequency > 0.0f)) {
      SetSpringLength(*s, *d, std::max(0.0f, s->distance));
    }
    if (s->frequency > 0.0f || jr.frequency > 0.0f) Stiffness(*s, *d);
    jr.distance = s->distance;
    jr.frequency = s->frequency;
    jr.dampingRatio = s->dampingRatio;
  }
}

// Joints still waiting for a body are in joints_ but are not counted.
int World2D::jointCount() const {
  int n = 0;
  for (const auto& j : joints_) n += j->joint2 != nullptr ? 1 : 0;
  return n;
}

}  // namespace vt::detail
