// Line casts and trigger overlaps of the 3D world. Both test each collider's own shape at its
// transform's pose (the query objects), so they see bodies moved by their transform, triggers
// and colliders of every body type alike.
#include <algorithm>
#include <cmath>

#include "platform/core/contact_receivers.h"
#include "platform/core/game_object.h"
#include "platform/physics3d/detail/world3d.h"

namespace vt::detail {

namespace {

// Does the segment from p to p + d pass through the box [mn, mx]?
bool SegmentHitsBox(const btVector3& p, const btVector3& d, const btVector3& mn, const btVector3& mx) {
  float t0 = 0.0f;
  float t1 = 1.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (p[i] < mn[i] || p[i] > mx[i]) return false;
      continue;
    }
    float a = (mn[i] - p[i]) / d[i];
    float b = (mx[i] - p[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  return true;
}

bool BoxesOverlap(const ColliderRec3D& a, const ColliderRec3D& b) {
  for (int i = 0; i < 3; ++i) {
    if (a.aabbMax[i] < b.aabbMin[i] || b.aabbMax[i] < a.aabbMin[i]) return false;
  }
  return true;
}

// Collects whether two shapes touch or overlap (a contact at zero or negative distance).
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  bool touching = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= 1e-4f) touching = true;
    return 0;
  }
};

// Calls `fn` on every active, enabled component of the collider's object and, when it is a
// different object, of its rigid body's object; stops as soon as either collider is gone.
template <typename Fn>
void ForEachReceiver(const Ref<Collider>& self, const Ref<Collider>& other, Fn fn) {
  Collider* s = self.Get();
  if (s == nullptr) return;
  Rigidbody* rb = s->attachedRigidbody();
  auto live = [&] {
    Collider* a = self.Get();
    Collider* b = other.Get();
    return a != nullptr && b != nullptr && a->isActiveAndEnabled() && b->isActiveAndEnabled();
  };
  ForEachContactReceiver(s->gameObject(), rb != nullptr ? &rb->gameObject() : nullptr, live,
                         [&](Component& c) { fn(c, *other.Get()); });
}

}  // namespace

std::optional<RaycastHit> World3D::Linecast(Vec3 from, Vec3 to, uint32_t layerMask, bool hitTriggers) {
  if (!IsFinite(from) || !IsFinite(to)) return std::nullopt;
  Vec3 d = to - from;
  float length = d.Length();
  if (length < 1e-6f) return std::nullopt;
  SyncStructure();
  btVector3 a = ToBt(from);
  btVector3 delta = ToBt(d);
  btTransform fromT(btQuaternion::getIdentity(), a);
  btTransform toT(btQuaternion::getIdentity(), ToBt(to));
  btCollisionWorld::ClosestRayResultCallback cb(a, ToBt(to));
  for (auto& cp : colliders_) {
    ColliderRec3D& c = *cp;
    if (!c.shape || (c.trigger && !hitTriggers)) continue;
    if (((layerMask >> (static_cast<uint32_t>(c.layer) & 31u)) & 1u) == 0) continue;
    c.pose = ColliderWorldPose(*c.collider);
    c.query.setWorldTransform(c.pose);
    c.shape->getAabb(c.pose, c.aabbMin, c.aabbMax);
    if (!SegmentHitsBox(a, delta, c.aabbMin, c.aabbMax)) continue;
    // A segment that starts inside a solid hits it at once (ray tests only see surfaces).
    bool inside = false;
    if (c.shape->isConvex()) {
      btSphereShape point(1e-4f);
      btCollisionObject probe;
      probe.setCollisionShape(&point);
      probe.setWorldTransform(fromT);
      OverlapCallback oc;
      dynamics_->contactPairTest(&probe, &c.query, oc);
      inside = oc.touching;
    }
    if (inside) {
      if (cb.m_closestHitFraction > 0.0f || cb.m_collisionObject == nullptr) {
        cb.m_closestHitFraction = 0.0f;
        cb.m_collisionObject = &c.query;
        cb.m_hitPointWorld = a;
        cb.m_hitNormalWorld = -delta.normalized();
      }
      continue;
    }
    btCollisionWorld::rayTestSingle(fromT, toT, &c.query, c.shape.get(), c.pose, cb);
  }
  if (!cb.hasHit()) return std::nullopt;
  auto* rec = static_cast<ColliderRec3D*>(cb.m_collisionObject->getUserPointer());
  RaycastHit hit;
  hit.collider = Ref<Collider>(rec->collider);
  hit.point = FromBt(cb.m_hitPointWorld);
  hit.normal = FromBt(cb.m_hitNormalWorld).Normalized();
  hit.distance = cb.m_closestHitFraction * length;
  return hit;
}

void World3D::FindTriggerOverlaps() {
  for (auto& [key, pair] : triggerPairs_) pair.seen = false;
  for (auto& tp : colliders_) {
    ColliderRec3D& t = *tp;
    if (!t.trigger || !t.shape) continue;
    for (auto& op : colliders_) {
      ColliderRec3D& o = *op;
      if (&o == &t || !o.shape) continue;
      if (o.trigger && o.id < t.id) continue;  // a trigger pair is tested once
      if (t.body == nullptr && o.body == nullptr) continue;  // needs a rigid body on one side
      if (t.body != nullptr && t.body == o.body) continue;   // parts of one body do not meet
      if (!BoxesOverlap(t, o)) continue;
      OverlapCallback cb;
      dynamics_->contactPairTest(&t.query, &o.query, cb);
      if (!cb.touching) continue;
      std::pair<uint64_t, uint64_t> key{std::min(t.id, o.id), std::max(t.id, o.id)};
      auto [it, added] = triggerPairs_.try_emplace(key);
      it->second.seen = true;
      if (added) {
        it->second.a = Ref<Collider>(t.collider);
        it->second.b = Ref<Collider>(o.collider);
        events_.push_back({it->second.a, it->second.b, true});
      }
    }
  }
  for (auto it = triggerPairs_.begin(); it != triggerPairs_.end();) {
    if (!it->second.seen) {
      events_.push_back({it->second.a, it->second.b, false});
      it = triggerPairs_.erase(it);
    } else {
      ++it;
    }
  }
}

void World3D::DeliverContacts() {
  std::vector<TriggerEvent> events;
  events.swap(events_);
  for (const TriggerEvent& e : events) {
    auto call = [&](Component& c, Collider& other) {
      if (e.enter) {
        c.OnTriggerEnter(other);
      } else {
        c.OnTriggerExit(other);
      }
    };
    ForEachReceiver(e.a, e.b, call);
    ForEachReceiver(e.b, e.a, call);
  }
}

}  // namespace vt::detail
