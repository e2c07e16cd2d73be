// The fixed step of the 2D world and its point queries.
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics2d/detail/world2d.h"

namespace vt::detail {

void World2D::Step(float dt, int velocityIterations, int positionIterations) {
  if (!(dt > 0.0f)) return;
  SyncHierarchy();
  // Settings and poses first (they say which bodies moved), then the shapes on them, then
  // what depends on both: masses, axis locks, joints.
  SyncBodiesBeforeStep(dt);
  for (auto& c : colliders_) {
    if (c->body != nullptr) SyncCollider(*c);
  }
  for (auto& b : bodies_) {
    if (b->lockDirty) UpdateLock(*b);
    if (b->massDirty) ApplyMass(*b);
  }
  for (auto& j : joints_) SyncJoint(*j);
  if (structureChanged_) {
    // Types and poses changed outside a step: pair the proxies now, so this step's collide
    // already sees them (otherwise a body turned dynamic inside a zone would seem to leave it
    // for one step).
    const_cast<b2ContactManager&>(world_.GetContactManager()).FindNewContacts();
    structureChanged_ = false;
  }
  stepping_ = true;
  world_.Step(dt, velocityIterations, positionIterations);
  stepping_ = false;
  WriteBack();
  ManualOverlapPass();
}

bool World2D::ColliderContains(const ColliderRec& c, Vec2 point) {
  if (c.body == nullptr || c.fixtures.empty() || !c.body->body->IsEnabled()) return false;
  const BodyRec& br = *c.body;
  b2Transform xf = br.body->GetTransform();
  // A body whose transform moved since the step is tested where the transform now is.
  if (ChainVersion(*br.transform) != br.syncedVersion) {
    Pose2 pose = TransformPose(*br.transform);
    xf.Set(ToB2(pose.p), pose.angle);
  }
  b2Vec2 p = ToB2(point);
  for (const b2Fixture* f : c.fixtures) {
    if (f != nullptr && f->GetShape()->TestPoint(xf, p)) return true;
  }
  return false;
}

std::vector<Collider2D*> World2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
  std::vector<Collider2D*> out;
  if (!IsFinite(point)) return out;
  SyncStaticForQuery();
  for (auto& up : colliders_) {
    const ColliderRec& c = *up;
    int layer = c.collider->gameObject().layer();
    if ((layerMask & (1u << layer)) == 0) continue;
    if (ColliderContains(c, point)) out.push_back(c.collider);
  }
  return out;
}

}  // namespace vt::detail
