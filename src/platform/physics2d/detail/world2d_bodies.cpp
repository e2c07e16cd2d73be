// Bodies of the 2D world: which body a collider moves with, Rigidbody2D settings, and the pose
// sync with transforms before (static, kinematic) and after (dynamic) each step.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics2d/detail/world2d.h"

namespace vt::detail {

namespace {

float ZRadians(Quat q) {
  if (std::fabs(q.x) < 1e-7f && std::fabs(q.y) < 1e-7f) return 2.0f * std::atan2(q.z, q.w);
  return q.EulerAngles().z * kDegToRad;
}

Quat RotZ(float radians) { return {0.0f, 0.0f, std::sin(radians * 0.5f), std::cos(radians * 0.5f)}; }

float WrapPi(float a) { return std::remainder(a, 2.0f * kPi); }

bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_staticBody;
}

bool PoseNear(const b2Body& b, const Pose2& p) {
  b2Vec2 q = b.GetPosition();
  float tol = 1e-6f * (1.0f + std::max(std::fabs(q.x), std::fabs(q.y)));
  return std::fabs(q.x - p.p.x) <= tol && std::fabs(q.y - p.p.y) <= tol &&
         std::fabs(WrapPi(b.GetAngle() - p.angle)) <= 1e-6f;
}

std::string Who(const Component& c, const char* kind) {
  return std::string(kind) + " on '" + c.transform().Path() + "'";
}

std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// Wakes every sleeping dynamic body with a broad-phase box (a fat box) that meets one of the
// given boxes. Asked once with the box around them all, it checks each box only for the
// sleepers found, which is what one query per box would wake.
class WakeQuery {
 public:
  WakeQuery(const b2BroadPhase& broadPhase, const std::vector<b2AABB>& boxes) : broadPhase_(broadPhase), boxes_(boxes) {}
  bool QueryCallback(int32 proxyId) {
    b2Body* b = static_cast<b2FixtureProxy*>(broadPhase_.GetUserData(proxyId))->fixture->GetBody();
    if (b->GetType() != b2_dynamicBody || b->IsAwake()) return true;
    const b2AABB& fat = broadPhase_.GetFatAABB(proxyId);
    for (const b2AABB& box : boxes_) {
      if (b2TestOverlap(fat, box)) {
        b->SetAwake(true);
        break;
      }
    }
    return true;
  }

 private:
  const b2BroadPhase& broadPhase_;
  const std::vector<b2AABB>& boxes_;
};

}  // namespace

uint64_t ChainVersion(const Transform& t, int* depth) {
  uint64_t sum = 0;
  int d = 0;
  for (const Transform* p = &t; p != nullptr; p = p->parent()) {
    sum += p->version();
    ++d;
  }
  if (depth != nullptr) *depth = d;
  return sum;
}

Basis Basis::Of(const Transform& t) {
  Quat q = t.rotation();
  Quat tilt = q * RotZ(-ZRadians(q));
  if (tilt.w < 0.0f) tilt = {-tilt.x, -tilt.y, -tilt.z, -tilt.w};
  return {t.lossyScale(), tilt};
}

bool Basis::Near(const Basis& o) const {
  auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-5f * (1.0f + std::fabs(a)); };
  return near(scale.x, o.scale.x) && near(scale.y, o.scale.y) && near(scale.z, o.scale.z) && near(tilt.x, o.tilt.x) &&
         near(tilt.y, o.tilt.y) && near(tilt.z, o.tilt.z) && near(tilt.w, o.tilt.w);
}

Pose2 World2D::TransformPose(const Transform& t) {
  Vec3 p = t.position();
  return {{p.x, p.y}, ZRadians(t.rotation())};
}

World2D::World2D(Scene& scene) : scene_(scene), world_(b2Vec2(0.0f, -9.81f)) {
  world_.SetContactListener(this);
  world_.SetDestructionListener(this);
  b2BodyDef def;
  ground_ = world_.CreateBody(&def);
  hierarchyVersion_ = scene.hierarchyVersion();
}

World2D::~World2D() {
  // The scene removes its objects before its systems; whatever is left only loses its links.
  for (auto& b : bodies_) {
    if (b->rigidbody != nullptr) b->rigidbody->rec_ = nullptr;
  }
  for (auto& c : colliders_) c->collider->rec_ = nullptr;
  for (auto& j : joints_) j->joint->rec_ = nullptr;
  world_.SetContactListener(nullptr);
  world_.SetDestructionListener(nullptr);
}

BodyRec& World2D::NewBodyRec(Transform& follow) {
  auto rec = std::make_unique<BodyRec>();
  BodyRec& br = *rec;
  br.transform = &follow;
  br.order = nextBodyOrder_++;
  br.syncedVersion = ChainVersion(follow, &br.depth);
  Pose2 pose = TransformPose(follow);
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = {pose.p.x, pose.p.y};
  def.angle = pose.angle;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&br);
  br.body = world_.CreateBody(&def);
  bodies_.push_back(std::move(rec));
  bodiesUnsorted_ = true;
  manualDirty_ = true;
  return br;
}

void World2D::DestroyBodyRec(BodyRec& br) {
  if (br.lock != nullptr) {
    world_.DestroyJoint(br.lock);
    br.lock = nullptr;
  }
  // Joints of components on this body are destroyed with it (SayGoodbye clears their links);
  // they are built again when both bodies are back.
  world_.DestroyBody(br.body);
  br.body = nullptr;
  manualDirty_ = true;
  auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& p) { return p.get() == &br; });
  if (it != bodies_.end()) bodies_.erase(it);
}

BodyRec* World2D::FindBodyFor(Collider2D& c, const Rigidbody2D* skip) {
  for (Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
    for (const auto& comp : t->gameObject().components()) {
      auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
      if (rb != nullptr && rb != skip && rb->rec_ != nullptr) return rb->rec_;
    }
  }
  return nullptr;
}

void World2D::Attach(ColliderRec& cr, BodyRec& br) {
  cr.body = &br;
  br.colliders.push_back(&cr);
  // Built at the next step or query, so fields set right after AddComponent count.
  cr.pendingBuild = true;
  br.massDirty = true;
}

void World2D::Detach(ColliderRec& cr) {
  BodyRec* br = cr.body;
  if (br == nullptr) return;
  DestroyFixtures(cr);
  cr.pendingBuild = false;
  br->colliders.erase(std::remove(br->colliders.begin(), br->colliders.end(), &cr), br->colliders.end());
  br->massDirty = true;
  cr.body = nullptr;
  if (br->lone == cr.collider) DestroyBodyRec(*br);
}

void World2D::Rehome(ColliderRec& cr, const Rigidbody2D* skip) {
  BodyRec* want = FindBodyFor(*cr.collider, skip);
  if (want == nullptr) {
    if (cr.body != nullptr && cr.body->lone == cr.collider) return;
    Detach(cr);
    BodyRec& lone = NewBodyRec(cr.collider->transform());
    lone.lone = cr.collider;
    Attach(cr, lone);
    return;
  }
  if (want == cr.body) return;
  Detach(cr);
  Attach(cr, *want);
}

void World2D::AddBody(Rigidbody2D& rb) {
  if (rb.rec_ != nullptr) return;
  BodyRec& br = NewBodyRec(rb.transform());
  br.rigidbody = &rb;
  rb.rec_ = &br;
  ApplyBodySettings(br);
  if (br.body->GetType() != b2_staticBody) {
    if (IsFinite(rb.pendingVelocity_)) br.body->SetLinearVelocity(ToB2(rb.pendingVelocity_));
    if (std::isfinite(rb.pendingAngularVelocity_)) br.body->SetAngularVelocity(rb.pendingAngularVelocity_ * kDegToRad);
    br.userVelocity = br.body->GetType() == b2_kinematicBody &&
                      (rb.pendingVelocity_ != Vec2{} || rb.pendingAngularVelocity_ != 0.0f);
  }
  // Colliders on this object and below now move with this body when it is their nearest.
  for (auto& c : colliders_) {
    if (c->collider->transform().IsChildOf(rb.transform())) Rehome(*c, nullptr);
  }
  ApplyMass(br);
  UpdateLock(br);
  structureChanged_ = true;
}

void World2D::RemoveBody(Rigidbody2D& rb) {
  BodyRec* br = rb.rec_;
  if (br == nullptr) return;
  // A dynamic body resumes with its speed; a kinematic one only had the speed of its last move.
  bool dynamic = br->body->GetType() == b2_dynamicBody;
  rb.pendingVelocity_ = dynamic ? FromB2(br->body->GetLinearVelocity()) : Vec2{};
  rb.pendingAngularVelocity_ = dynamic ? br->body->GetAngularVelocity() * kRadToDeg : 0.0f;
  rb.rec_ = nullptr;
  // During an activation walk the colliders below are usually leaving too: let them wait for
  // the next step instead of building static bodies that die at once.
  bool busy = scene_.IsBusy(rb.gameObject());
  std::vector<ColliderRec*> cols = br->colliders;
  for (ColliderRec* c : cols) {
    if (busy) {
      Detach(*c);
      orphans_.push_back(c);
    } else {
      Rehome(*c, nullptr);
    }
  }
  DestroyBodyRec(*br);
  structureChanged_ = true;
}

void World2D::SyncBodyNow(BodyRec& br) {
  ApplyBodySettings(br);
  if (br.lockDirty) UpdateLock(br);
  if (br.massDirty) ApplyMass(br);
}

void World2D::ApplyBodySettings(BodyRec& br) {
  if (br.rigidbody == nullptr) return;
  Rigidbody2D& rb = *br.rigidbody;
  if (br.settingsKnown && rb.bodyType == br.seenType && Same(rb.gravityScale, br.seenGravityScale) &&
      Same(rb.linearDrag, br.seenLinearDrag) && Same(rb.angularDrag, br.seenAngularDrag) &&
      Same(rb.mass, br.seenMass) && rb.useAutoMass == br.seenUseAutoMass && rb.constraints == br.seenConstraints &&
      rb.simulated == br.seenSimulated && rb.collisionDetectionMode == br.seenDetection) {
    return;  // the common case: nothing changed
  }
  b2Body& b = *br.body;
  bool first = !br.settingsKnown;
  br.settingsKnown = true;

  if (first || rb.bodyType != br.seenType) {
    br.seenType = rb.bodyType;
    b2BodyType want = ToB2(rb.bodyType);
    if (b.GetType() != want) {
      bool wasDynamic = b.GetType() == b2_dynamicBody;
      b.SetType(want);
      // A kinematic body follows its transform; a speed kept from falling would fight that.
      if (want == b2_kinematicBody && wasDynamic) {
        b.SetLinearVelocity({0.0f, 0.0f});
        b.SetAngularVelocity(0.0f);
      }
      structureChanged_ = true;
      manualDirty_ = true;
    }
    br.tracking = false;
    br.userVelocity = false;
    br.massDirty = true;
    br.lockDirty = true;
  }
  if (first || !Same(rb.gravityScale, br.seenGravityScale)) {
    br.seenGravityScale = rb.gravityScale;
    if (std::isfinite(rb.gravityScale)) {
      b.SetGravityScale(rb.gravityScale);
    } else {
      Log::Warning(Who(rb, "Rigidbody2D") + ": gravityScale must be finite (got " + Num(rb.gravityScale) +
                   "); keeping " + Num(b.GetGravityScale()));
    }
  }
  if (first || !Same(rb.linearDrag, br.seenLinearDrag)) {
    br.seenLinearDrag = rb.linearDrag;
    if (std::isfinite(rb.linearDrag) && rb.linearDrag >= 0.0f) {
      b.SetLinearDamping(rb.linearDrag);
    } else {
      Log::Warning(Who(rb, "Rigidbody2D") + ": linearDrag must be finite and >= 0 (got " + Num(rb.linearDrag) +
                   "); keeping " + Num(b.GetLinearDamping()));
    }
  }
  if (first || !Same(rb.angularDrag, br.seenAngularDrag)) {
    br.seenAngularDrag = rb.angularDrag;
    if (std::isfinite(rb.angularDrag) && rb.angularDrag >= 0.0f) {
      b.SetAngularDamping(rb.angularDrag);
    } else {
      Log::Warning(Who(rb, "Rigidbody2D") + ": angularDrag must be finite and >= 0 (got " + Num(rb.angularDrag) +
                   "); keeping " + Num(b.GetAngularDamping()));
    }
  }
  if (first || !Same(rb.mass, br.seenMass)) {
    br.seenMass = rb.mass;
    if (std::isfinite(rb.mass) && rb.mass > 0.0f) {
      br.mass = rb.mass;
      br.massDirty = true;
    } else {
      Log::Warning(Who(rb, "Rigidbody2D") + ": mass must be finite and > 0 (got " + Num(rb.mass) + "); keeping " +
                   Num(br.mass));
    }
  }
  if (first || rb.useAutoMass != br.seenUseAutoMass) {
    br.seenUseAutoMass = rb.useAutoMass;
    br.massDirty = true;
  }
  if (first || rb.constraints != br.seenConstraints) {
    br.seenConstraints = rb.constraints;
    bool fixed = (rb.constraints & kFreezeRotation) != 0;
    if (b.IsFixedRotation() != fixed) {
      b.SetFixedRotation(fixed);
      br.massDirty = true;
    }
    br.lockDirty = true;
  }
  if (first || rb.simulated != br.seenSimulated) {
    br.seenSimulated = rb.simulated;
    if (b.IsEnabled() != rb.simulated) {
      b.SetEnabled(rb.simulated);
      structureChanged_ = true;
      manualDirty_ = true;
    }
    br.lockDirty = true;
  }
  if (first || rb.collisionDetectionMode != br.seenDetection) {
    br.seenDetection = rb.collisionDetectionMode;
    b.SetBullet(rb.collisionDetectionMode == CollisionDetectionMode2D::Continuous);
  }
}

void World2D::ApplyMass(BodyRec& br) {
  if (!br.massDirty) return;
  br.massDirty = false;
  b2Body& b = *br.body;
  if (b.GetType() != b2_dynamicBody) return;
  bool autoMass = br.rigidbody == nullptr || br.rigidbody->useAutoMass;
  // Triggers carry no mass. Without auto mass the shapes only say where the mass sits.
  for (ColliderRec* cr : br.colliders) {
    float density = cr->isTrigger ? 0.0f : (autoMass ? cr->density : 1.0f);
    for (b2Fixture* f : cr->fixtures) f->SetDensity(density);
  }
  b.ResetMassData();
  if (autoMass) return;
  b2MassData md;
  b.GetMassData(&md);
  float cc = b2Dot(md.center, md.center);
  float centralI = md.I - md.mass * cc;
  float m = br.mass;
  float scaledI = md.mass > 0.0f ? centralI * (m / md.mass) : 0.0f;
  md.mass = m;
  // Box2D needs a strictly positive central inertia; a body without area gets none (no spin).
  md.I = scaledI > 1e-4f * m * cc + 1e-9f ? scaledI + m * cc : 0.0f;
  b.SetMassData(&md);
}

void World2D::UpdateLock(BodyRec& br) {
  if (!br.lockDirty) return;
  br.lockDirty = false;
  uint32_t want = 0;
  if (br.rigidbody != nullptr && br.body->GetType() == b2_dynamicBody && br.body->IsEnabled()) {
    want = br.rigidbody->constraints & kFreezePosition;
  }
  b2Vec2 here = br.body->GetPosition();
  bool same = br.lock != nullptr && want == br.lockFlags && br.lockOrigin == FromB2(here);
  if (same) return;
  if (br.lock != nullptr) {
    world_.DestroyJoint(br.lock);
    br.lock = nullptr;
  }
  br.lockFlags = want;
  br.lockOrigin = FromB2(here);
  if (want == 0) return;
  if (want == kFreezePosition) {
    b2RevoluteJointDef def;
    def.Initialize(ground_, br.body, here);
    br.lock = world_.CreateJoint(&def);
  } else {
    // A wheel joint without spring: the body's origin stays on a line, rotation stays free.
    b2WheelJointDef def;
    b2Vec2 axis = want == kFreezePositionX ? b2Vec2(0.0f, 1.0f) : b2Vec2(1.0f, 0.0f);
    def.Initialize(ground_, br.body, here, axis);
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    br.lock = world_.CreateJoint(&def);
  }
}

void World2D::SortBodies() {
  std::stable_sort(bodies_.begin(), bodies_.end(), [](const auto& a, const auto& b) {
    return a->depth != b->depth ? a->depth < b->depth : a->order < b->order;
  });
  bodiesUnsorted_ = false;
}

void World2D::SyncHierarchy() {
  if (!orphans_.empty()) {
    std::vector<ColliderRec*> waiting;
    waiting.swap(orphans_);
    for (ColliderRec* c : waiting) Rehome(*c, nullptr);
  }
  if (scene_.hierarchyVersion() != hierarchyVersion_) {
    hierarchyVersion_ = scene_.hierarchyVersion();
    for (auto& c : colliders_) {
      Rehome(*c, nullptr);
      c->relVersion = ~0ull;  // re-check its place on the body
    }
    for (auto& b : bodies_) {
      b->syncedVersion = ~0ull;  // re-check the pose
      ChainVersion(*b->transform, &b->depth);
    }
    bodiesUnsorted_ = true;
  }
  if (bodiesUnsorted_) SortBodies();
}

void World2D::SyncBodiesBeforeStep(float dt) {
  for (auto& up : bodies_) {
    BodyRec& br = *up;
    ApplyBodySettings(br);
    b2Body& b = *br.body;
    uint64_t v = ChainVersion(*br.transform);
    br.chainMoved = v != br.syncedVersion;
    if (br.chainMoved) br.basis = Basis::Of(*br.transform);
    br.awakeBefore = b.IsAwake();
    bool scripted = br.hasMovePosition || br.hasMoveRotation;
    Pose2 target = br.chainMoved ? TransformPose(*br.transform) : Pose2{FromB2(b.GetPosition()), b.GetAngle()};
    if (scripted) {
      if (br.hasMovePosition) target.p = br.movePosition;
      if (br.hasMoveRotation) target.angle = br.moveAngle;
      br.hasMovePosition = br.hasMoveRotation = false;
    }
    b2BodyType type = b.GetType();
    if (type == b2_kinematicBody && b.IsEnabled()) {
      bool drive = scripted || br.chainMoved;
      b2Vec2 p = b.GetPosition();
      b2Vec2 move(target.p.x - p.x, target.p.y - p.y);
      float turn = WrapPi(target.angle - b.GetAngle());
      if (drive && (move.Length() > 0.9f * b2_maxTranslation || std::fabs(turn) > 0.9f * b2_maxRotation)) {
        // Farther than Box2D lets a body travel in one step: that is a jump, not a motion.
        b.SetTransform(ToB2(target.p), target.angle);
        b.SetLinearVelocity({0.0f, 0.0f});
        b.SetAngularVelocity(0.0f);
        WakeTouching(&b);
        br.tracking = false;
        br.userVelocity = false;
        br.writeBack = scripted;
        br.lockDirty = true;
        manualDirty_ = true;
        structureChanged_ = true;
      } else if (drive) {
        b.SetLinearVelocity({move.x / dt, move.y / dt});
        b.SetAngularVelocity(turn / dt);
        br.tracking = true;
        br.writeBack = scripted;  // a transform that leads needs nothing back
        if (!scripted) br.userVelocity = false;
        manualDirty_ = true;
      } else if (br.tracking) {
        br.tracking = false;
        if (!br.userVelocity) {
          b.SetLinearVelocity({0.0f, 0.0f});
          b.SetAngularVelocity(0.0f);
        }
      }
      if (!drive && br.userVelocity) {
        br.writeBack = true;
        manualDirty_ = true;
      }
    } else if (scripted || br.chainMoved) {
      // Static bodies are placed; dynamic bodies moved by code are placed too and keep their
      // velocity; disabled bodies of any type are placed so they re-enter where they belong.
      if (!PoseNear(b, target)) {
        b.SetTransform(ToB2(target.p), target.angle);
        if (type == b2_dynamicBody) b.SetAwake(true);
        WakeTouching(&b);
        br.lockDirty = true;
        manualDirty_ = true;
        structureChanged_ = true;
      }
      if (scripted) br.writeBack = true;
    }
    br.syncedVersion = v;
  }
}

void World2D::SyncStaticForQuery() {
  SyncHierarchy();
  for (auto& up : bodies_) {
    up->chainMoved = ChainVersion(*up->transform) != up->syncedVersion;
    if (up->chainMoved) up->basis = Basis::Of(*up->transform);
  }
  for (auto& c : colliders_) {
    if (c->body != nullptr) SyncCollider(*c);
  }
  for (auto& up : bodies_) {
    BodyRec& br = *up;
    if (br.body->GetType() != b2_staticBody) continue;
    uint64_t v = ChainVersion(*br.transform);
    if (v == br.syncedVersion) continue;
    Pose2 target = TransformPose(*br.transform);
    if (!PoseNear(*br.body, target)) {
      br.body->SetTransform(ToB2(target.p), target.angle);
      WakeTouching(br.body);
      manualDirty_ = true;
      structureChanged_ = true;
    }
    br.syncedVersion = v;
  }
}

void World2D::WriteBack() {
  for (auto& up : bodies_) {
    BodyRec& br = *up;
    b2Body& b = *br.body;
    bool write = br.writeBack || (b.GetType() == b2_dynamicBody && b.IsEnabled() && (br.awakeBefore || b.IsAwake()));
    br.writeBack = false;
    if (!write) continue;
    b2Vec2 bp = b.GetPosition();
    float angle = b.GetAngle();
    if (!std::isfinite(bp.x) || !std::isfinite(bp.y) || !std::isfinite(angle)) {
      Log::Error("Physics2D: body of '" + br.transform->Path() + "' left the valid range; it is put back to rest");
      Pose2 back = TransformPose(*br.transform);
      b.SetTransform(ToB2(back.p), back.angle);
      b.SetLinearVelocity({0.0f, 0.0f});
      b.SetAngularVelocity(0.0f);
      continue;
    }
    // Unchanged since the last write (and nobody else moved it): nothing to do.
    if (br.written && bp.x == br.writtenPos.x && bp.y == br.writtenPos.y && angle == br.writtenAngle &&
        ChainVersion(*br.transform) == br.syncedVersion) {
      continue;
    }
    Transform& t = *br.transform;
    Vec3 p = t.position();
    if (p.x != bp.x || p.y != bp.y) t.SetPosition({bp.x, bp.y, p.z});
    Quat q = t.rotation();
    if (std::fabs(q.x) < 1e-7f && std::fabs(q.y) < 1e-7f) {
      t.SetRotation(RotZ(angle));  // a turn in the x-y plane only: no need to read it back
    } else {
      float turn = WrapPi(angle - ZRadians(q));
      if (std::fabs(turn) > 1e-7f) t.SetRotation(q * RotZ(turn));
    }
    br.written = true;
    br.writtenPos = FromB2(bp);
    br.writtenAngle = angle;
    br.syncedVersion = ChainVersion(t);
  }
}

void World2D::WakeTouching(b2Body* body) {
  if (!body->IsEnabled()) return;  // no broad-phase boxes then
  // The query can only wake a sleeping dynamic body that has boxes (is enabled). Placed bodies
  // (a moving belt, a carried point) ask every step, mostly while everything is awake: a walk of
  // the body list is much cheaper than querying each of their shapes' boxes for nothing.
  bool anyAsleep = false;
  for (const b2Body* b = world_.GetBodyList(); b != nullptr && !anyAsleep; b = b->GetNext()) {
    anyAsleep = b->GetType() == b2_dynamicBody && b->IsEnabled() && !b->IsAwake();
  }
  if (!anyAsleep) return;
  wakeBoxes_.clear();
  b2AABB all;
  for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      const b2AABB& box = f->GetAABB(i);
      if (wakeBoxes_.empty()) {
        all = box;
      } else {
        all.Combine(box);
      }
      wakeBoxes_.push_back(box);
    }
  }
  if (wakeBoxes_.empty()) return;
  const b2BroadPhase& broadPhase = world_.GetContactManager().m_broadPhase;
  WakeQuery q(broadPhase, wakeBoxes_);
  broadPhase.Query(&q, all);
}

}  // namespace vt::detail
