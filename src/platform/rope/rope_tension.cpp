// The rope's pull on bodies: one length constraint over the whole path (its length may not
// exceed the rest length), solved on the dynamic bodies the rope touches: the free end while
// hanging, and bodies it wraps. Inextensible ropes project positions and take away the velocity
// that would stretch them (so they never add energy); elastic ropes pull as a damped spring,
// solved implicitly so they stay stable at the fixed step whatever the mass, and act as a
// force during the next step.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/rope/rope.h"

namespace vt {

namespace {

struct Member {
  Rigidbody* rb = nullptr;
  std::vector<size_t> points;  // path point indices the rope touches this body at
  Vec3 linear;                 // d(length)/d(position of the body)
  Vec3 angular;                // d(length)/d(rotation of the body), world axis
};

float PathLength(const std::vector<Vec3>& pts, const std::vector<bool>* skip = nullptr) {
  float l = 0.0f;
  Vec2 prev = pts.front().xy();
  for (size_t i = 1; i < pts.size(); ++i) {
    if (skip != nullptr && (*skip)[i] && i + 1 < pts.size()) continue;
    l += Vec2::Distance(prev, pts[i].xy());
    prev = pts[i].xy();
  }
  return l;
}

// Fills each member's Jacobian for the points `pts` and returns the constraint's inverse mass.
float BuildJacobians(std::vector<Member>& members, const std::vector<Vec3>& pts) {
  auto gradient = [&](size_t i) {
    Vec2 g{};
    if (i > 0) g += (pts[i].xy() - pts[i - 1].xy()).Normalized();
    if (i + 1 < pts.size()) g += (pts[i].xy() - pts[i + 1].xy()).Normalized();
    return Vec3{g.x, g.y, 0.0f};
  };
  float k = 0.0f;
  for (Member& m : members) {
    m.linear = {};
    m.angular = {};
    Vec3 centre = m.rb->position();
    for (size_t i : m.points) {
      Vec3 g = gradient(i);
      Vec3 r = pts[i] - centre;
      r.z = 0.0f;  // turn in the plane only
      m.linear += g;
      m.angular += Vec3::Cross(r, g);
    }
    k += Vec3::Dot(m.linear, m.rb->ApplyInverseMass(m.linear)) +
         Vec3::Dot(m.angular, m.rb->ApplyInverseInertia(m.angular));
  }
  return k;
}

void Nudge(Member& m, float lambda) {
  Vec3 dx = m.rb->ApplyInverseMass(m.linear) * -lambda;
  Vec3 dtheta = m.rb->ApplyInverseInertia(m.angular) * -lambda;
  Quat q = m.rb->rotation();
  float angle = dtheta.Length();
  if (angle > 1e-7f) q = (Quat::AngleAxis(angle * kRadToDeg, dtheta / angle) * q).Normalized();
  m.rb->SetPose(m.rb->position() + dx, q);
}

void Push(Member& m, float impulse) {
  m.rb->SetVelocity(m.rb->velocity() + m.rb->ApplyInverseMass(m.linear) * impulse);
  m.rb->SetAngularVelocity(m.rb->angularVelocity() + m.rb->ApplyInverseInertia(m.angular) * impulse);
}

float LengthRate(const std::vector<Member>& members) {
  float rate = 0.0f;
  for (const Member& m : members) {
    rate += Vec3::Dot(m.linear, m.rb->velocity()) + Vec3::Dot(m.angular, m.rb->angularVelocity());
  }
  return rate;
}

}  // namespace

void Rope::SolveTension(float dt) {
  GameObject* front = nullptr;
  GameObject* back = nullptr;
  if (!EndsReady(front, back)) return;
  Rigidbody* rbFront = front->GetComponent<Rigidbody>();
  Rigidbody* rbBack = back->GetComponent<Rigidbody>();
  bool dynamicFront = rbFront != nullptr && rbFront->isDynamic();
  bool dynamicBack = rbBack != nullptr && rbBack->isDynamic();
  bool anchorFront = anchoring == RopeAnchoring::FrontEnd;
  bool hang = anchoring != RopeAnchoring::None && (anchorFront ? dynamicBack : dynamicFront);
  bool fixedEnds = !hang && !dynamicFront && !dynamicBack;
  std::vector<Vec3> pts = CurrentPoints();
  if (!hang) hanging_ = false;
  if (!hang && !fixedEnds) {
    restLength_ = 0.0f;  // slack: a dynamic end that nothing holds
    return;
  }
  if (hang && (!hanging_ || hangingFromFront_ != anchorFront)) {
    // The rope keeps the length it had when the free end was let go.
    restLength_ = lastLength_ >= 0.0f ? lastLength_ : PathLength(pts);
    hanging_ = true;
    hangingFromFront_ = anchorFront;
  }

  Rigidbody* anchorBody = hang ? (anchorFront ? rbFront : rbBack) : nullptr;
  std::vector<Member> members;
  auto join = [&](Rigidbody* rb, size_t point) {
    for (Member& m : members) {
      if (m.rb == rb) {
        m.points.push_back(point);
        return;
      }
    }
    members.push_back({rb, {point}, {}, {}});
  };
  if (hang) join(anchorFront ? rbBack : rbFront, anchorFront ? pts.size() - 1 : 0);
  std::vector<bool> onDynamic(pts.size(), false);
  for (size_t w = 0; w < wraps_.size(); ++w) {
    Collider* c = wraps_[w].collider.Get();
    Rigidbody* rb = c != nullptr ? c->attachedRigidbody() : nullptr;
    if (rb == nullptr || !rb->isDynamic() || rb == anchorBody) continue;
    join(rb, w + 1);
    onDynamic[w + 1] = true;
  }
  // Between fixed ends the rope rests at its length without the dynamic bodies' detours.
  float target = hang ? restLength_ : PathLength(pts, &onDynamic);
  if (!hang) restLength_ = target;
  if (members.empty()) return;
  float tolerance = 1e-5f * std::max(1.0f, target);

  if (elasticModulus <= 0.0f) {
    for (int iteration = 0; iteration < 4; ++iteration) {
      float stretch = PathLength(pts) - target;
      if (stretch <= tolerance) break;
      float k = BuildJacobians(members, pts);
      if (k < 1e-9f) break;
      for (Member& m : members) Nudge(m, stretch / k);
      pts = CurrentPoints();
    }
    // Taut: no velocity that lengthens the rope survives (a perfectly inelastic pull).
    if (PathLength(pts) - target >= -10.0f * tolerance) {
      float k = BuildJacobians(members, pts);
      float rate = LengthRate(members);
      if (k >= 1e-9f && rate > 0.0f) {
        for (Member& m : members) Push(m, -rate / k);
      }
    }
    return;
  }

  float stretch = PathLength(pts) - target;
  if (stretch <= 0.0f) return;
  float k = BuildJacobians(members, pts);
  if (k < 1e-9f) return;
  // A damped spring along the rope. While the step resolves its oscillation well, it acts
  // directly (symplectic: a band returns what it stored, less its damping); a spring too stiff
  // for the step, for light bodies, uses the soft-constraint form, which is stable for any
  // stiffness at the price of some extra damping.
  float stiffness = elasticModulus * kTensionPerModulus / std::max(target, 0.01f);
  float effectiveMass = 1.0f / k;
  float damping = 2.0f * std::clamp(elasticDamping, 0.0f, 1.0f) * std::sqrt(stiffness * effectiveMass);
  float rate = LengthRate(members);
  float impulse;
  if (stiffness * k * dt * dt <= 1.0f) {
    impulse = -(stiffness * stretch + damping * rate) * dt;
  } else {
    float gamma = 1.0f / (dt * (damping + dt * stiffness));
    float bias = stretch * dt * stiffness * gamma;
    impulse = -(rate + bias) / (k + gamma);
  }
  impulse = std::min(impulse, 0.0f);  // a rope pulls, never pushes
  // As a force over the next step: the same velocity change, but a body held still by the rope
  // reads as still between steps.
  for (Member& m : members) {
    m.rb->AddForce(m.linear * (impulse / dt));
    m.rb->AddTorque(m.angular * (impulse / dt));
  }
}

}  // namespace vt
