// Colliders of the 2D world: local shapes placed on their body as Box2D fixtures, refused
// input, and rebuilding when fields, scale or the collider's place on its body change.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics2d/detail/world2d.h"

namespace vt::detail {

namespace {

// Also the fallback for a bad material value. The warning in CleanFriction spells the number out,
// so the two must change together.
constexpr float kDefaultFriction = 0.4f;
constexpr float kMinPieceArea = 1e-6f;  // square world units; Box2D needs a clearly positive area

std::string Who(const Collider2D& c) { return std::string(ColliderKind(c)) + " on '" + c.transform().Path() + "'"; }

// Convex hull with Box2D's own welding distance, so b2PolygonShape::Set never meets a
// degenerate input (it would assert). False when fewer than 3 corners or no area remain.
bool HullForBox2D(const std::vector<Vec2>& in, std::vector<b2Vec2>& hull) {
  // Squared, so it compares with b2DistanceSquared without a root.
  const float weld2 = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
  std::vector<b2Vec2> pts;
  for (const Vec2& v : in) {
    if (!IsFinite(v)) return false;
    b2Vec2 p(v.x, v.y);
    bool dup = std::any_of(pts.begin(), pts.end(), [&](const b2Vec2& q) { return b2DistanceSquared(p, q) < weld2; });
    if (!dup) pts.push_back(p);
  }
  // Counted after welding, so near duplicates do not use up the vertex limit, but points inside
  // the hull do.
  if (pts.size() < 3 || pts.size() > b2_maxPolygonVertices) return false;
  // The hull is built as two chains, which need the points ordered by x and then by y.
  std::sort(pts.begin(), pts.end(), [](const b2Vec2& a, const b2Vec2& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  auto cross = [](const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    // Positive when o, a, b turn left, zero when they lie on one line.
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  hull.assign(2 * pts.size(), b2Vec2(0.0f, 0.0f));
  size_t k = 0;
  // Lower chain, left to right. Popping at <= 0 also drops points on a straight edge: of (0,0),
  // (1,0), (2,0) the middle one goes.
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
    hull[k++] = pts[i];
  }
  // Upper chain, right to left. The rightmost point is already in, so the loop begins one before
  // it, and t keeps the popping from eating into the lower chain.
  for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
    hull[k++] = pts[i];
  }
  // The upper chain ends on the starting point again, so that repeat is cut off.
  hull.resize(k > 1 ? k - 1 : 0);
  if (hull.size() < 3) return false;
  float area = 0.0f;
  // Shoelace sum, positive because the hull runs counter-clockwise. A unit square sums to 2,
  // giving an area of 1.
  for (size_t i = 0; i < hull.size(); ++i) area += b2Cross(hull[i], hull[(i + 1) % hull.size()]);
  return 0.5f * area > kMinPieceArea;
}

float MaterialFriction(const Collider2D& c) {
  return c.sharedMaterial ? c.sharedMaterial->friction : kDefaultFriction;
}
float MaterialBounciness(const Collider2D& c) { return c.sharedMaterial ? c.sharedMaterial->bounciness : 0.0f; }

// NaN counts as equal to NaN here. With a plain comparison a NaN field would look changed in every
// step and be reported each time.
bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Surface values as Box2D takes them; a bad shared material is reported when it is read, which
// happens once per change.
float CleanFriction(const Collider2D& c, float friction) {
  if (std::isfinite(friction) && friction >= 0.0f) return friction;
  Log::Warning(Who(c) + ": material friction must be finite and >= 0 (got " + std::to_string(friction) +
               "); using 0.4");
  return kDefaultFriction;
}

// Finite values are clamped, so 1.5 becomes 1 and -0.2 becomes 0; NaN and infinity become 0.
float CleanBounciness(const Collider2D& c, float bounciness) {
  if (std::isfinite(bounciness) && bounciness >= 0.0f && bounciness <= 1.0f) return bounciness;
  Log::Warning(Who(c) + ": material bounciness must be within 0..1 (got " + std::to_string(bounciness) + "); using " +
               (std::isfinite(bounciness) ? std::to_string(std::clamp(bounciness, 0.0f, 1.0f)) : std::string("0")));
  return std::isfinite(bounciness) ? std::clamp(bounciness, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

const char* ColliderKind(const Collider2D& c) {
  if (dynamic_cast<const BoxCollider2D*>(&c) != nullptr) return "BoxCollider2D";
  if (dynamic_cast<const CircleCollider2D*>(&c) != nullptr) return "CircleCollider2D";
  if (dynamic_cast<const PolygonCollider2D*>(&c) != nullptr) return "PolygonCollider2D";
  if (dynamic_cast<const EdgeCollider2D*>(&c) != nullptr) return "EdgeCollider2D";
  return "Collider2D";
}

// The tolerance is absolute near zero and relative for large values: with tol 1e-5, numbers around
// 0 may differ by 1e-5 and numbers around 100 by about 1e-3. NaN is never near anything, so it
// reads as a change.
bool Affine2::Near(const Affine2& o, float tol) const {
  auto near = [tol](float x, float y) { return std::fabs(x - y) <= tol * (1.0f + std::max(std::fabs(x), std::fabs(y))); };
  return near(a, o.a) && near(b, o.b) && near(c, o.c) && near(d, o.d) && near(tx, o.tx) && near(ty, o.ty);
}

void World2D::AddCollider(Collider2D& c) {
  if (c.rec_ != nullptr) return;
  // The number is given once and stays with the collider, 0 meaning none yet. A collider removed
  // and added again returns to its old place in colliders_, which keeps the order of steps and
  // query results steady.
  if (c.order_ == 0) c.order_ = nextColliderOrder_++;
  auto rec = std::make_unique<ColliderRec>();
  ColliderRec& cr = *rec;
  cr.collider = &c;
  c.rec_ = &cr;
  auto pos = std::upper_bound(colliders_.begin(), colliders_.end(), c.order_,
                              [](uint64_t order, const auto& r) { return order < r->collider->order_; });
  colliders_.insert(pos, std::move(rec));
  Rehome(cr, nullptr);
}

void World2D::RemoveCollider(Collider2D& c) {
  ColliderRec* cr = c.rec_;
  if (cr == nullptr) return;
  // Body and lone are read before Detach, since the mass update afterwards needs the body the
  // collider was on. For a lone collider that update is skipped.
  BodyRec* body = cr->body;
  bool lone = body != nullptr && body->lone == &c;
  Detach(*cr);  // Box2D ends the contacts; the pairs then go without callbacks
  if (body != nullptr && !lone) ApplyMass(*body);
  DropPairsOf(*cr);
  // orphans_ holds bare pointers, so the record must leave it before the erase below frees it.
  orphans_.erase(std::remove(orphans_.begin(), orphans_.end(), cr), orphans_.end());
  c.rec_ = nullptr;
  auto it = std::find_if(colliders_.begin(), colliders_.end(), [&](const auto& p) { return p.get() == cr; });
  if (it != colliders_.end()) colliders_.erase(it);
}

// Adds up the versions from the collider's object up to, but not including, the body's. Versions
// of 3 and 2 on the way give 5, and a bump in either shows. On the body's own object the sum is 0.
// The record must have a body.
uint64_t World2D::RelativeVersion(const ColliderRec& cr) const {
  uint64_t sum = 0;
  const Transform* stop = cr.body->transform;
  for (const Transform* t = &cr.collider->transform(); t != nullptr && t != stop; t = t->parent()) sum += t->version();
  return sum;
}

// Sends the local origin and the two unit points through world space into the body's frame, which
// has no scale, so scale and skew stay in the map. A child at (2,0) with scale 2 under an unturned
// body at the origin takes local (1,1) to (4,2).
Affine2 World2D::ComputeMap(const ColliderRec& cr) const {
  const Transform& ct = cr.collider->transform();
  Pose2 body = TransformPose(*cr.body->transform);
  float cs = std::cos(body.angle);
  float sn = std::sin(body.angle);
  auto toBody = [&](Vec3 w) {
    Vec2 d{w.x - body.p.x, w.y - body.p.y};
    return Vec2{cs * d.x + sn * d.y, -sn * d.x + cs * d.y};
  };
  Vec2 o = toBody(ct.TransformPoint({0.0f, 0.0f, 0.0f}));
  Vec2 ex = toBody(ct.TransformPoint({1.0f, 0.0f, 0.0f})) - o;
  Vec2 ey = toBody(ct.TransformPoint({0.0f, 1.0f, 0.0f})) - o;
  if (&ct == cr.body->transform) o = {};  // exact: a body's own shapes sit at its origin
  return {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
}

// Returns true only when a new, valid density was taken. The raw value is remembered even when
// refused, so it is reported once and the last good density stays in use.
bool World2D::TakeDensity(ColliderRec& cr) {
  const Collider2D& c = *cr.collider;
  if (Same(c.density, cr.seenDensity)) return false;
  cr.seenDensity = c.density;
  if (std::isfinite(c.density) && c.density >= 0.0f) {
    cr.density = c.density;
    return true;
  }
  Log::Warning(Who(c) + ": density must be finite and >= 0 (got " + std::to_string(c.density) + "); keeping " +
               std::to_string(cr.density));
  return false;
}

// Expects no fixtures on the record; SyncCollider clears them first. The local shapes are kept
// between builds, but the map is baked into the fixtures, so a new scale needs new fixtures.
void World2D::BuildFixtures(ColliderRec& cr) {
  Collider2D& c = *cr.collider;
  BodyRec& br = *cr.body;
  if (!cr.built) {
    cr.local.clear();
    std::string error;
    if (!c.BuildLocalShapes(cr.local, error)) {
      Log::Warning(Who(c) + ": " + error + "; the collider is left out of the physics");
      cr.local.clear();
    }
    // Remembered after a failure as well, so a bad shape is not tried and reported again until its
    // fields change.
    c.RememberGeometry();
    cr.built = true;
  }
  cr.pendingBuild = false;
  cr.isTrigger = c.isTrigger;
  TakeDensity(cr);
  cr.friction = MaterialFriction(c);
  cr.bounciness = MaterialBounciness(c);
  float friction = CleanFriction(c, cr.friction);
  float bounce = CleanBounciness(c, cr.bounciness);
  // Map, basis and version are stored before the early returns below. A collider left out for zero
  // scale thus has something to compare with and is rebuilt once its scale changes.
  cr.map = ComputeMap(cr);
  cr.basis = Basis::Of(*br.transform);
  cr.relVersion = RelativeVersion(cr);
  if (cr.local.empty()) return;

  const Affine2& m = cr.map;
  // The determinant is the factor by which areas grow: scale (2,3) gives 6, scale (0,3) gives 0
  // and flattens every shape.
  float det = m.Determinant();
  if (!std::isfinite(det) || std::fabs(det) < 1e-12f) {
    if (!cr.warnedScale) {
      Log::Warning(Who(c) + ": its transform has zero scale; the collider is left out until it has a size");
      cr.warnedScale = true;
    }
    return;
  }
  cr.warnedScale = false;

  b2FixtureDef def;
  def.friction = friction;
  def.restitution = bounce;
  // A trigger adds no mass to its body.
  def.density = cr.isTrigger ? 0.0f : cr.density;
  def.isSensor = cr.isTrigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&cr);
  // Box2D circles cannot become ellipses, so the longer mapped axis scales the radius: with scale
  // (2,3), radius 0.5 becomes 1.5.
  float scaleMax = std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
  std::vector<Vec2> mapped;
  std::vector<b2Vec2> hull;
  for (const ColliderShape2D& s : cr.local) {
    switch (s.kind) {
      case ColliderShape2D::Kind::Circle: {
        // The shapes can live on the stack because CreateFixture makes its own copy.
        b2CircleShape shape;
        Vec2 centre = m.Apply(s.points.front());
        float r = s.radius * scaleMax;
        // The continue skips just this piece; the collider counts as too small only when no piece
        // is left.
        if (!IsFinite(centre) || !std::isfinite(r) || r < 1e-6f) continue;
        shape.m_p = ToB2(centre);
        shape.m_radius = r;
        def.shape = &shape;
        cr.fixtures.push_back(br.body->CreateFixture(&def));
        break;
      }
      case ColliderShape2D::Kind::Polygon: {
        mapped.clear();
        for (const Vec2& p : s.points) mapped.push_back(m.Apply(p));
        // Working out the hull after mapping also restores counter-clockwise order when a negative
        // scale mirrors the corners.
        if (!HullForBox2D(mapped, hull)) continue;
        b2PolygonShape shape;
        shape.Set(hull.data(), static_cast<int32>(hull.size()));
        def.shape = &shape;
        cr.fixtures.push_back(br.body->CreateFixture(&def));
        break;
      }
      case ColliderShape2D::Kind::Edge: {
        Vec2 a = m.Apply(s.points[0]);
        Vec2 b = m.Apply(s.points[1]);
        if (!IsFinite(a) || !IsFinite(b) || (b - a).Length() < 0.5f * b2_linearSlop) continue;
        b2EdgeShape shape;
        shape.SetTwoSided(ToB2(a), ToB2(b));
        def.shape = &shape;
        cr.fixtures.push_back(br.body->CreateFixture(&def));
        break;
      }
    }
  }
  if (cr.fixtures.empty()) {
    Log::Warning(Who(c) + ": its shape is too small to simulate at its scale; the collider is left out");
    return;
  }
  // Only marked here. Step applies the mass once per body after all colliders are synced, before
  // the joints read it.
  br.massDirty = true;
  manualDirty_ = true;
  // A new shape over a resting body: wake it, or Box2D would not look at the pair.
  WakeTouching(br.body);
}

// Without fixtures nothing changes, so the mass is not marked either. Box2D needs the body that
// owns the fixture, so this must run while cr.body is still set.
void World2D::DestroyFixtures(ColliderRec& cr) {
  if (cr.fixtures.empty()) return;
  for (b2Fixture* f : cr.fixtures) {
    if (f != nullptr) cr.body->body->DestroyFixture(f);
  }
  cr.fixtures.clear();
  cr.body->massDirty = true;
  manualDirty_ = true;
}

void World2D::SyncCollider(ColliderRec& cr) {
  Collider2D& c = *cr.collider;
  bool rebuild = cr.pendingBuild;
  cr.pendingBuild = false;
  if (c.GeometryChanged()) {
    // Makes BuildFixtures ask the collider for its shapes again; the other reasons for a rebuild
    // reuse the stored ones.
    cr.built = false;
    rebuild = true;
  }
  if (c.isTrigger != cr.isTrigger) rebuild = true;
  // A new density alone keeps the fixtures and leaves the rest to the mass update in Step.
  if (!Same(c.density, cr.seenDensity) && TakeDensity(cr)) cr.body->massDirty = true;
  if (!rebuild) {
    if (&c.transform() == cr.body->transform) {
      // On the body's own object only the body's scale and tilt shape it.
      if (cr.body->chainMoved && !cr.body->basis.Near(cr.basis)) rebuild = true;
    } else {
      // The map is recomputed only when the body's chain or a transform between body and collider
      // moved. If a body carries its child along, the map comes out the same and the fixtures
      // stay.
      bool moved = cr.body->chainMoved;
      uint64_t rel = RelativeVersion(cr);
      if (rel != cr.relVersion) moved = true;
      if (moved && !ComputeMap(cr).Near(cr.map, 1e-5f)) rebuild = true;
      cr.relVersion = rel;
    }
  }
  if (rebuild) {
    DestroyFixtures(cr);
    BuildFixtures(cr);
    return;
  }
  float friction = MaterialFriction(c);
  float bounce = MaterialBounciness(c);
  // The raw values are compared and stored, so a bad one is reported when it appears and not in
  // each step.
  if (!Same(friction, cr.friction) || !Same(bounce, cr.bounciness)) {
    cr.friction = friction;
    cr.bounciness = bounce;
    float f = CleanFriction(c, friction);
    float r = CleanBounciness(c, bounce);
    for (b2Fixture* fx : cr.fixtures) {
      fx->SetFriction(f);
      fx->SetRestitution(r);
    }
    // Contacts mix the two surfaces when they start; refresh the running ones.
    for (b2ContactEdge* e = cr.body->body->GetContactList(); e != nullptr; e = e->next) {
      auto* a = reinterpret_cast<ColliderRec*>(e->contact->GetFixtureA()->GetUserData().pointer);
      auto* b = reinterpret_cast<ColliderRec*>(e->contact->GetFixtureB()->GetUserData().pointer);
      // The list covers contacts of all colliders on the body, so those not involving this one are
      // passed over.
      if (a == &cr || b == &cr) {
        e->contact->ResetFriction();
        e->contact->ResetRestitution();
      }
    }
  }
}

// Counts fixtures and not colliders: one built from several pieces adds several, one left out adds
// none.
int World2D::shapeCount() const {
  int n = 0;
  for (const auto& c : colliders_) n += static_cast<int>(c->fixtures.size());
  return n;
}

}  // namespace vt::detail
