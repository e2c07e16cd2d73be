// Contacts of the 2D world. Box2D's begin/end reports and our own overlap test (for trigger
// pairs Box2D skips: no dynamic body among the two) feed one ledger per collider pair; after
// each step the ledger turns changes of "touching" into exactly one enter or exit per pair.
#include <algorithm>
#include <map>
#include <utility>

#include "platform/core/contact_receivers.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics2d/detail/world2d.h"

namespace vt::detail {

namespace {

ColliderRec* RecOf(b2Fixture* f) { return reinterpret_cast<ColliderRec*>(f->GetUserData().pointer); }

struct Event {
  Ref<Collider2D> a;
  Ref<Collider2D> b;
  bool trigger = false;
  bool enter = false;
  std::vector<ContactPoint2D> points;  // normals from a to b
  Vec2 normal;
  Vec2 relativeVelocity;               // b minus a
};

// Calls `fn` on every active, enabled component of the collider's object and, when it is a
// different object, of its rigid body's object; stops as soon as either collider is gone.
template <typename Fn>
void ForEachReceiver(const Ref<Collider2D>& self, const Ref<Collider2D>& other, Fn fn) {
  Collider2D* s = self.Get();
  if (s == nullptr) return;
  Rigidbody2D* rb = s->attachedRigidbody();
  auto live = [&] {
    Collider2D* a = self.Get();
    Collider2D* b = other.Get();
    return a != nullptr && b != nullptr && a->isActiveAndEnabled() && b->isActiveAndEnabled();
  };
  ForEachContactReceiver(s->gameObject(), rb != nullptr ? &rb->gameObject() : nullptr, live,
                         [&](Component& c) { fn(c, *self.Get(), *other.Get()); });
}

Collision2D MakeCollision(Collider2D& self, Collider2D& other, const Event& e, bool selfIsA) {
  Collision2D c;
  c.collider = Ref<Collider2D>(&other);
  c.otherCollider = Ref<Collider2D>(&self);
  c.rigidbody = Ref<Rigidbody2D>(other.attachedRigidbody());
  c.otherRigidbody = Ref<Rigidbody2D>(self.attachedRigidbody());
  // The normal points from the other collider towards the receiving one.
  Vec2 n = selfIsA ? -e.normal : e.normal;
  c.contacts = e.points;
  for (ContactPoint2D& p : c.contacts) p.normal = n;
  c.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
  return c;
}

}  // namespace

PairState& World2D::Pair(ColliderRec* x, ColliderRec* y, bool trigger, PairKey* keyOut) {
  if (y->collider->order_ < x->collider->order_) std::swap(x, y);
  PairKey key{x->collider->order_, y->collider->order_, trigger};
  auto [it, added] = pairs_.try_emplace(key);
  if (added) {
    it->second.a = x;
    it->second.b = y;
  }
  if (keyOut != nullptr) *keyOut = key;
  return it->second;
}

void World2D::MarkDirty(const PairKey& key, PairState& p) {
  if (p.dirty) return;
  p.dirty = true;
  dirty_.push_back(key);
}

void World2D::DropPairsOf(ColliderRec& cr) {
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.a == &cr || it->second.b == &cr) {
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
}

void World2D::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  ColliderRec* ca = RecOf(fa);
  ColliderRec* cb = RecOf(fb);
  if (ca == nullptr || cb == nullptr || ca == cb) return;
  bool trigger = fa->IsSensor() || fb->IsSensor();
  PairKey key;
  PairState& p = Pair(ca, cb, trigger, &key);
  ++p.engineContacts;
  if (!trigger && p.engineContacts == 1 && !p.reported) {
    // Capture the start of the collision now: after the solver the bodies have bounced.
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int count = contact->GetManifold()->pointCount;
    bool flip = p.a != ca;  // our a is Box2D's fixture B
    b2Vec2 n = flip ? -wm.normal : wm.normal;
    p.normal = FromB2(n);
    p.points.clear();
    for (int i = 0; i < count; ++i) p.points.push_back({FromB2(wm.points[i]), p.normal, wm.separations[i]});
    b2Body* ba = fa->GetBody();
    b2Body* bb = fb->GetBody();
    b2Vec2 at = count > 0 ? wm.points[0] : 0.5f * (ba->GetWorldCenter() + bb->GetWorldCenter());
    b2Vec2 rel = bb->GetLinearVelocityFromWorldPoint(at) - ba->GetLinearVelocityFromWorldPoint(at);
    p.relativeVelocity = FromB2(flip ? -rel : rel);
  }
  MarkDirty(key, p);
}

void World2D::EndContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  ColliderRec* ca = RecOf(fa);
  ColliderRec* cb = RecOf(fb);
  if (ca == nullptr || cb == nullptr || ca == cb) return;
  bool trigger = fa->IsSensor() || fb->IsSensor();
  if (cb->collider->order_ < ca->collider->order_) std::swap(ca, cb);
  PairKey key{ca->collider->order_, cb->collider->order_, trigger};
  auto it = pairs_.find(key);
  if (it == pairs_.end()) return;  // dropped with a collider that left
  it->second.engineContacts = std::max(0, it->second.engineContacts - 1);
  MarkDirty(key, it->second);
}

void World2D::SayGoodbye(b2Joint* joint) {
  if (auto* jr = reinterpret_cast<JointRec*>(joint->GetUserData().pointer)) {
    jr->joint2 = nullptr;
    return;
  }
  for (auto& b : bodies_) {
    if (b->lock == joint) {
      b->lock = nullptr;
      b->lockDirty = true;
    }
  }
}

void World2D::SayGoodbye(b2Fixture* fixture) {
  if (ColliderRec* cr = RecOf(fixture)) {
    std::replace(cr->fixtures.begin(), cr->fixtures.end(), fixture, static_cast<b2Fixture*>(nullptr));
  }
}

void World2D::ManualOverlapPass() {
  if (!manualDirty_) return;
  manualDirty_ = false;
  // Trigger pairs without a dynamic body, where at least one side has a Rigidbody2D. Both sides
  // are colliders with shapes on an enabled body that is not dynamic: a handful per level, so
  // they are paired directly (the broad phase would hand over every dynamic shape nearby too).
  found_.clear();
  resting_.clear();
  for (auto& up : colliders_) {
    ColliderRec& c = *up;
    if (c.fixtures.empty() || c.body == nullptr) continue;
    const b2Body& b = *c.body->body;
    if (b.GetType() == b2_dynamicBody || !b.IsEnabled()) continue;
    resting_.push_back(&c);
  }
  // A shape lies inside its box; the margin (the broad phase's own) keeps every pair that the
  // exact test below may call overlapping, touching included.
  const b2Vec2 margin(b2_aabbExtension, b2_aabbExtension);
  for (ColliderRec* sp : resting_) {
    ColliderRec& s = *sp;
    if (!s.isTrigger) continue;
    BodyRec& sb = *s.body;
    for (b2Fixture* f : s.fixtures) {
      if (f == nullptr) continue;
      b2AABB box = f->GetAABB(0);
      box.lowerBound -= margin;
      box.upperBound += margin;
      for (ColliderRec* o : resting_) {
        if (o == &s || o->body == &sb) continue;
        BodyRec& ob = *o->body;
        if (sb.rigidbody == nullptr && ob.rigidbody == nullptr) continue;
        for (b2Fixture* g : o->fixtures) {
          if (g == nullptr || !b2TestOverlap(box, g->GetAABB(0))) continue;
          ColliderRec* x = &s;
          ColliderRec* y = o;
          if (y->collider->order_ < x->collider->order_) std::swap(x, y);
          PairKey key{x->collider->order_, y->collider->order_, true};
          bool known = std::any_of(found_.begin(), found_.end(), [&](const Found& e) { return e.key == key; });
          if (known) continue;
          if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, sb.body->GetTransform(), ob.body->GetTransform())) {
            found_.push_back({key, x, y});
          }
        }
      }
    }
  }
  // Overlaps that ended, then the ones that began (in a stable order).
  std::sort(found_.begin(), found_.end(), [](const Found& l, const Found& r) { return l.key < r.key; });
  auto isFound = [&](const PairKey& k) {
    return std::binary_search(found_.begin(), found_.end(), Found{k, nullptr, nullptr},
                              [](const Found& l, const Found& r) { return l.key < r.key; });
  };
  for (const PairKey& k : manualKeys_) {
    if (isFound(k)) continue;
    auto it = pairs_.find(k);
    if (it != pairs_.end() && it->second.manual) {
      it->second.manual = false;
      MarkDirty(k, it->second);
    }
  }
  manualKeys_.clear();
  for (const Found& e : found_) {
    PairState& p = Pair(e.a, e.b, true, nullptr);
    if (!p.manual) {
      p.manual = true;
      MarkDirty(e.key, p);
    }
    manualKeys_.push_back(e.key);
  }
}

void World2D::Deliver() {
  if (dirty_.empty()) return;
  delivering_.swap(dirty_);  // both keep their capacity
  dirty_.clear();
  std::vector<Event> events;
  for (const PairKey& key : delivering_) {
    auto it = pairs_.find(key);
    if (it == pairs_.end() || !it->second.dirty) continue;
    PairState& p = it->second;
    p.dirty = false;
    bool touching = p.engineContacts > 0 || p.manual;
    if (touching != p.reported) {
      p.reported = touching;
      // Collision ends have no callback; their state still matters for the next start.
      if (key.trigger || touching) {
        Event e;
        e.a = Ref<Collider2D>(p.a->collider);
        e.b = Ref<Collider2D>(p.b->collider);
        e.trigger = key.trigger;
        e.enter = touching;
        e.points = p.points;
        e.normal = p.normal;
        e.relativeVelocity = p.relativeVelocity;
        events.push_back(std::move(e));
      }
    }
    if (!touching) pairs_.erase(it);
  }
  delivering_.clear();
  if (events.empty()) return;
  // Callbacks may enable, disable or destroy anything: events hold handles, not records.
  for (const Event& e : events) {
    if (e.trigger) {
      auto call = [&](Component& c, Collider2D&, Collider2D& other) {
        if (e.enter) {
          c.OnTriggerEnter2D(other);
        } else {
          c.OnTriggerExit2D(other);
        }
      };
      ForEachReceiver(e.a, e.b, call);
      ForEachReceiver(e.b, e.a, call);
    } else {
      ForEachReceiver(e.a, e.b, [&](Component& c, Collider2D& self, Collider2D& other) {
        c.OnCollisionEnter2D(MakeCollision(self, other, e, true));
      });
      ForEachReceiver(e.b, e.a, [&](Component& c, Collider2D& self, Collider2D& other) {
        c.OnCollisionEnter2D(MakeCollision(self, other, e, false));
      });
    }
  }
}

}  // namespace vt::detail
