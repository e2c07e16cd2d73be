/*
 * Turns the settings of box, circle, polygon and edge colliders into shapes in local space, and
 * enters and removes colliders in the scene's physics world. Each BuildLocalShapes checks its
 * input first and appends to `out` only once every check has passed, so a refusal leaves `out` as
 * it was and puts the reason in `error`. The queries about the live collider go through rec_, and
 * without it they answer null, false or 0.
 */
#include "platform/physics2d/collider2d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics2d/convex_decomposition.h"
#include "platform/physics2d/detail/world2d.h"
#include "platform/physics2d/physics2d_world.h"

namespace vt {

namespace {

constexpr int kMaxPieceVertices = 8;  // Box2D's polygon limit (checked in physics2d_world.cpp)
// Most points of one polygon or edge outline: cutting an outline into convex pieces grows faster
// than its point count, and no shape of the game comes near this.
constexpr size_t kMaxOutlinePoints = 1000;

// Exactly 1000 points still pass. Callers test this first, so an oversized outline is turned away
// before any work that grows with its length.
bool WithinPointLimit(const std::vector<Vec2>& points, std::string& error) {
  if (points.size() <= kMaxOutlinePoints) return true;
  error = "the outline has " + std::to_string(points.size()) + " points, more than the " +
          std::to_string(kMaxOutlinePoints) + " a collider may have";
  return false;
}

std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

bool AllFinite(const std::vector<Vec2>& points, std::string& error) {
  for (size_t i = 0; i < points.size(); ++i) {
    if (!IsFinite(points[i])) {
      error = "points[" + std::to_string(i) + "] is not a finite number";
      return false;
    }
  }
  return true;
}

// Distinctness is judged relative to the outline's size, so tiny but real shapes still count.
float PointTolerance(const std::vector<Vec2>& points) {
  // The extent is the largest absolute coordinate, so it is measured from the local origin. An
  // extent of 50 gives a tolerance of 0.00005; below 0.1 the fixed floor of 1e-7 takes over, which
  // keeps the result above zero even when all points are at the origin.
  float extent = 0.0f;
  for (const Vec2& p : points) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
  return std::max(extent * 1e-6f, 1e-7f);
}

}  // namespace

// Comparing bits differs from == in two cases: a NaN equals an identical NaN, and 0.0 differs from
// -0.0.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(Vec2 a, Vec2 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }
// The empty case is tested apart because data() of an empty vector may be null, which memcmp must
// not be given.
bool SameBits(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  static_assert(sizeof(Vec2) == 2 * sizeof(float), "Vec2 has no padding");
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec2)) == 0);
}

Collider2D::~Collider2D() = default;

void Collider2D::OnEnable() { Physics2DWorld::Of(scene()).impl().AddCollider(*this); }

// Does nothing for a collider without a record, or when the scene has no physics world.
void Collider2D::OnDisable() {
  if (rec_ == nullptr) return;
  if (auto* world = scene().GetSystem<Physics2DWorld>()) world->impl().RemoveCollider(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  return rec_ != nullptr && rec_->body != nullptr ? rec_->body->rigidbody : nullptr;
}

// Asks the world for all colliders at the point and looks for this one among them, so the cost
// grows with how many overlap there.
bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  if (rec_ == nullptr || !IsFinite(worldPoint)) return false;
  auto* world = scene().GetSystem<Physics2DWorld>();
  if (world == nullptr) return false;
  for (Collider2D* c : world->OverlapPoint(worldPoint)) {
    if (c == this) return true;
  }
  return false;
}

int Collider2D::shapeCount() const { return rec_ != nullptr ? static_cast<int>(rec_->fixtures.size()) : 0; }

bool BoxCollider2D::BuildLocalShapes(std::vector<ColliderShape2D>& out, std::string& error) const {
  if (!IsFinite(offset)) {
    error = "offset is not a finite number";
    return false;
  }
  if (!(std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0.0f && size.y > 0.0f)) {
    error = "size must be positive (got " + Num(size.x) + " x " + Num(size.y) + ")";
    return false;
  }
  float hx = size.x * 0.5f;
  float hy = size.y * 0.5f;
  ColliderShape2D s;
  s.kind = ColliderShape2D::Kind::Polygon;
  // Corners run counter-clockwise with y up, from the lower left. Size 2 x 1 at offset (3, 0)
  // gives (2, -0.5), (4, -0.5), (4, 0.5), (2, 0.5).
  s.points = {{offset.x - hx, offset.y - hy}, {offset.x + hx, offset.y - hy}, {offset.x + hx, offset.y + hy},
              {offset.x - hx, offset.y + hy}};
  out.push_back(std::move(s));
  return true;
}

bool CircleCollider2D::BuildLocalShapes(std::vector<ColliderShape2D>& out, std::string& error) const {
  if (!IsFinite(offset)) {
    error = "offset is not a finite number";
    return false;
  }
  if (!(std::isfinite(radius) && radius > 0.0f)) {
    error = "radius must be positive (got " + Num(radius) + ")";
    return false;
  }
  ColliderShape2D s;
  s.kind = ColliderShape2D::Kind::Circle;
  s.points = {offset};
  s.radius = radius;
  out.push_back(std::move(s));
  return true;
}

bool PolygonCollider2D::BuildLocalShapes(std::vector<ColliderShape2D>& out, std::string& error) const {
  // Cleared before the checks, so a refused outline does not leave the pieces of an earlier build
  // behind.
  pieces_.clear();
  if (!IsFinite(offset)) {
    error = "offset is not a finite number";
    return false;
  }
  // Finiteness has to be settled before the tolerance and the cutting, which both calculate with
  // the coordinates.
  if (!WithinPointLimit(points, error) || !AllFinite(points, error)) return false;
  int distinct = CountDistinctPoints(points, PointTolerance(points));
  if (distinct < 3) {
    error = "a polygon needs at least 3 distinct points (got " + std::to_string(distinct) + ")";
    return false;
  }
  ConvexDecomposition cut = DecomposeConvex(points, kMaxPieceVertices);
  if (cut.pieces.empty()) {
    error = "the outline encloses no area";
    return false;
  }
  // An incomplete cut is not a failure: the pieces that were found are still used, and the warning
  // names the object.
  if (!cut.complete) {
    Log::Warning("PolygonCollider2D on '" + transform().Path() +
                 "': the outline crosses itself; parts of its area may be missing");
  }
  for (auto& piece : cut.pieces) {
    ColliderShape2D s;
    s.kind = ColliderShape2D::Kind::Polygon;
    s.points = std::move(piece);
    // The offset is added after cutting, so the decomposition and the tolerance both work on the
    // points as entered.
    for (Vec2& p : s.points) p += offset;
    pieces_.push_back(s);
    out.push_back(std::move(s));
  }
  return true;
}

void PolygonCollider2D::RememberGeometry() {
  builtPoints_ = points;
  builtOffset_ = offset;
}

bool EdgeCollider2D::BuildLocalShapes(std::vector<ColliderShape2D>& out, std::string& error) const {
  if (!IsFinite(offset)) {
    error = "offset is not a finite number";
    return false;
  }
  if (!WithinPointLimit(points, error) || !AllFinite(points, error)) return false;
  float tol = PointTolerance(points);
  int distinct = CountDistinctPoints(points, tol);
  if (distinct < 2) {
    error = "an edge needs at least 2 distinct points (got " + std::to_string(distinct) + ")";
    return false;
  }
  // The last point is not joined to the first, so the outline stays open: four well-separated
  // points give three edges.
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    // Neighbours closer than the tolerance would make an edge of almost no length. (0, 0), (0, 0),
    // (1, 0) has two distinct points and yields one edge.
    if ((points[i + 1] - points[i]).Length() <= tol) continue;
    ColliderShape2D s;
    s.kind = ColliderShape2D::Kind::Edge;
    s.points = {points[i] + offset, points[i + 1] + offset};
    out.push_back(std::move(s));
  }
  return true;
}

}  // namespace vt
