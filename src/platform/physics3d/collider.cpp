/*
 * Connects 3D colliders to the physics world and describes their shapes. geometry() gives the
 * local dimensions without the transform's scale, while WorldOutlineXY gives the silhouette in the
 * world's XY plane: each shape appends points in any order and a convex hull turns them into one
 * polygon. A bounding sphere comes from each shape's local radius and the transform's largest
 * scale.
 */
#include "platform/physics3d/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics3d/detail/world3d.h"
#include "platform/physics3d/physics3d_world.h"
#include "platform/physics3d/rigidbody.h"

namespace vt {

namespace {

constexpr int kCircleSides = 16;

// Counter-clockwise convex hull (monotone chain); collinear and repeated points dropped.
std::vector<Vec2> ConvexHull(std::vector<Vec2> pts) {
  // One non-finite point voids the whole outline; a NaN would also break the ordering that
  // std::sort relies on.
  for (const Vec2& p : pts) {
    if (!IsFinite(p)) return {};
  }
  std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // The limit is a squared distance, so points closer than 1e-6 units merge.
  pts.erase(std::unique(pts.begin(), pts.end(),
                        [](Vec2 a, Vec2 b) { return (a - b).LengthSquared() < 1e-12f; }),
            pts.end());
  if (pts.size() < 3) return {};
  // Positive when o, a, b turn left: (0,0), (1,0), (1,1) gives 1. The products are taken in double
  // to limit rounding.
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) {
    return static_cast<double>(a.x - o.x) * (b.y - o.y) - static_cast<double>(a.y - o.y) * (b.x - o.x);
  };
  std::vector<Vec2> hull(2 * pts.size());
  size_t k = 0;
  // Lower chain, from left to right: a point that no longer makes a left turn is removed before
  // the next is added.
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 1e-12) --k;
    hull[k++] = pts[i];
  }
  // Upper chain, from right to left. The bound t keeps the points of the finished lower chain from
  // being removed.
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 1e-12) --k;
    hull[k++] = pts[i - 1];
  }
  // The walk ends on its starting point, so the last entry is a repeat: a unit square gives k = 5
  // and four corners.
  hull.resize(k - 1);
  if (hull.size() < 3) return {};
  return hull;
}

float MaxAbs(Vec3 s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

}  // namespace

// Covers a collider destroyed while still registered, so that the world is not left holding it.
Collider::~Collider() {
  if (rec_ != nullptr) {
    if (auto* w = scene().GetSystem<Physics3DWorld>()) w->impl().Remove(*this);
  }
}

void Collider::OnEnable() { Physics3DWorld::Of(scene()).impl().Add(*this); }

void Collider::OnDisable() {
  if (auto* w = scene().GetSystem<Physics3DWorld>()) w->impl().Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
    for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>()) {
      // The search goes from the own object upwards, and a body that is not in the world is passed
      // over in favour of one further up.
      if (rb->isInWorld()) return rb;
    }
  }
  return nullptr;
}

std::vector<Vec2> Collider::WorldOutlineXY() const {
  std::vector<Vec2> pts;
  AppendWorldOutlinePoints(pts);
  return ConvexHull(std::move(pts));
}

Vec3 Collider::worldBoundsCenter() const { return transform().TransformPoint(center); }

// The largest scale keeps the sphere big enough under uneven scaling: radius 1 with scale (1, -3,
// 2) gives 3.
float Collider::worldBoundsRadius() const { return LocalBoundsRadius() * MaxAbs(transform().lossyScale()); }

void Collider::AppendCircle(std::vector<Vec2>& out, Vec2 c, float r) {
  // Vertices on a slightly larger circle, so the polygon's edges stay outside the true one.
  float rr = r / std::cos(kPi / kCircleSides);
  for (int i = 0; i < kCircleSides; ++i) {
    float a = 2.0f * kPi * static_cast<float>(i) / kCircleSides;
    out.push_back({c.x + rr * std::cos(a), c.y + rr * std::sin(a)});
  }
}

// ---- box ----

ColliderGeometry3D BoxCollider::geometry() const {
  ColliderGeometry3D g;
  g.kind = ColliderGeometry3D::Kind::Box;
  g.center = center;
  g.halfExtents = size * 0.5f;
  return g;
}

void BoxCollider::AppendWorldOutlinePoints(std::vector<Vec2>& out) const {
  Vec3 h = size * 0.5f;
  const Transform& t = transform();
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick the signs: i = 5 is +x, -y, +z.
    Vec3 corner{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    out.push_back(t.TransformPoint(center + corner).xy());
  }
}

float BoxCollider::LocalBoundsRadius() const { return (size * 0.5f).Length(); }

// ---- sphere ----

ColliderGeometry3D SphereCollider::geometry() const {
  ColliderGeometry3D g;
  g.kind = ColliderGeometry3D::Kind::Sphere;
  g.center = center;
  g.radius = radius;
  return g;
}

void SphereCollider::AppendWorldOutlinePoints(std::vector<Vec2>& out) const {
  const Transform& t = transform();
  float r = radius * MaxAbs(t.lossyScale());
  // Written as a negation so that a NaN radius is rejected along with zero and negative ones.
  if (!(r > 0.0f)) return;
  AppendCircle(out, t.TransformPoint(center).xy(), r);
}

float SphereCollider::LocalBoundsRadius() const { return std::fabs(radius); }

// ---- capsule ----

ColliderGeometry3D CapsuleCollider::geometry() const {
  ColliderGeometry3D g;
  g.kind = ColliderGeometry3D::Kind::Capsule;
  g.center = center;
  g.radius = radius;
  g.height = height;
  g.direction = direction;
  return g;
}

void CapsuleCollider::AppendWorldOutlinePoints(std::vector<Vec2>& out) const {
  const Transform& t = transform();
  Vec3 s = t.lossyScale();
  s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  // Out-of-range directions fall to the nearest axis: -1 is x and 5 is z.
  int d = std::clamp(direction, 0, 2);
  float axisScale = d == 0 ? s.x : (d == 1 ? s.y : s.z);
  float across = d == 0 ? std::max(s.y, s.z) : (d == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
  float r = radius * across;
  if (!(r > 0.0f)) return;
  // The height includes both caps: height 4 and radius 1 at scale 1 leave 1 on each side of the
  // centre. A height below twice the radius gives 0, and the two circles coincide as for a sphere.
  float halfStraight = std::max(0.0f, height * axisScale * 0.5f - r);
  Vec3 localAxis{d == 0 ? 1.0f : 0.0f, d == 1 ? 1.0f : 0.0f, d == 2 ? 1.0f : 0.0f};
  // Only the rotation is applied, which keeps the axis at unit length; halfStraight already
  // contains the scale.
  Vec3 axisWorld = t.rotation() * localAxis;
  Vec3 c = t.TransformPoint(center);
  AppendCircle(out, (c + axisWorld * halfStraight).xy(), r);
  AppendCircle(out, (c - axisWorld * halfStraight).xy(), r);
}

float CapsuleCollider::LocalBoundsRadius() const { return std::max(std::fabs(radius), std::fabs(height) * 0.5f); }

// ---- mesh ----

ColliderGeometry3D MeshCollider::geometry() const {
  ColliderGeometry3D g;
  g.kind = convex ? ColliderGeometry3D::Kind::ConvexMesh : ColliderGeometry3D::Kind::TriangleMesh;
  g.center = center;
  // These point into the collider's own arrays, so the result must not outlive the collider.
  g.vertices = &vertices;
  g.triangles = &triangles;
  return g;
}

void MeshCollider::AppendWorldOutlinePoints(std::vector<Vec2>& out) const {
  const Transform& t = transform();
  for (const Vec3& v : vertices) out.push_back(t.TransformPoint(v + center).xy());
}

}  // namespace vt

namespace vt {

// Measured from the mesh origin without center, which worldBoundsCenter already adds. Squared
// lengths are compared so that one root is enough, and an empty mesh gives 0.
float MeshCollider::LocalBoundsRadius() const {
  float r = 0.0f;
  for (const Vec3& v : vertices) r = std::max(r, v.LengthSquared());
  return std::sqrt(r);
}

}  // namespace vt
