// 2D colliders: the shapes of 2D bodies and trigger zones. A collider moves with the nearest
// Rigidbody2D on its object or an ancestor; without one it has a static body of its own that
// follows its transform. Shapes use the transform's world pose and scale in the x-y plane.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics2d/physics_material2d.h"

namespace vt {

class Rigidbody2D;

namespace detail {
struct ColliderRec;
class World2D;
}  // namespace detail

// Bit-exact equality, so a field holding NaN compares equal to itself (changes of geometry
// are detected by comparing with the last built values).
bool SameBits(float a, float b);
bool SameBits(Vec2 a, Vec2 b);
bool SameBits(const std::vector<Vec2>& a, const std::vector<Vec2>& b);

// One simple shape in the collider's local space (before the transform), offset applied.
struct ColliderShape2D {
  enum class Kind { Circle, Polygon, Edge };
  Kind kind = Kind::Polygon;
  std::vector<Vec2> points;  // circle: its centre; polygon: a convex ring; edge: two points
  float radius = 0.0f;       // circle only, local units
};

class Collider2D : public Component {
 public:
  // ---- template fields (read at every physics step; changes apply then) ----
  bool isTrigger = false;  // reports overlaps (OnTriggerEnter2D / Exit) instead of colliding
  Vec2 offset{};           // shape centre in the object's local space, local units
  std::shared_ptr<PhysicsMaterial2D> sharedMaterial;  // empty: friction 0.4, bounciness 0
  float density = 1.0f;    // kg per square unit, >= 0; used by bodies with useAutoMass

  ~Collider2D() override;

  // ---- runtime state ----
  // The Rigidbody2D this collider moves with; null when it has a static body of its own.
  Rigidbody2D* attachedRigidbody() const;
  // True when the world point lies inside one of the collider's shapes (edges have no inside).
  bool OverlapPoint(Vec2 worldPoint) const;
  // Physics shapes currently in the world (0 while inactive, after refused input, and until
  // the next physics step or query builds a newly enabled collider).
  int shapeCount() const;
  // Order of first activation in this scene; point queries list colliders by it.
  uint64_t creationOrder() const { return order_; }

  // ---- lifecycle ----
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The collider's shapes in local space with the offset applied. On bad input returns false
  // with `error` naming the field (the caller logs it once and builds nothing).
  virtual bool BuildLocalShapes(std::vector<ColliderShape2D>& out, std::string& error) const = 0;
  // True when the geometry fields differ from the ones last built; RememberGeometry stores them.
  virtual bool GeometryChanged() const = 0;
  virtual void RememberGeometry() = 0;

 private:
  friend class detail::World2D;
  detail::ColliderRec* rec_ = nullptr;  // owned by the world while the collider is in it
  uint64_t order_ = 0;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1.0f, 1.0f};  // full width and height, local units, > 0

 protected:
  bool BuildLocalShapes(std::vector<ColliderShape2D>& out, std::string& error) const override;
  bool GeometryChanged() const override { return !SameBits(size, builtSize_) || !SameBits(offset, builtOffset_); }
  void RememberGeometry() override {
    builtSize_ = size;
    builtOffset_ = offset;
  }

 private:
  Vec2 builtSize_;
  Vec2 builtOffset_;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;  // local units, > 0; scaled by the larger of the x and y scales

 protected:
  bool BuildLocalShapes(std::vector<ColliderShape2D>& out, std::string& error) const override;
  bool GeometryChanged() const override {
    return !SameBits(radius, builtRadius_) || !SameBits(offset, builtOffset_);
  }
  void RememberGeometry() override {
    builtRadius_ = radius;
    builtOffset_ = offset;
  }

 private:
  float builtRadius_ = 0.0f;
  Vec2 builtOffset_;
};

// A closed outline, convex or not; concave outlines (a gear) are split into convex pieces.
class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;  // local units; at least 3 distinct points enclosing an area

  // The outline as one path, replacing the points (same as assigning `points`).
  void SetPath(std::vector<Vec2> path) { points = std::move(path); }
  // Convex pieces of the last build, in local space (for tests and debug drawing).
  const std::vector<ColliderShape2D>& pieces() const { return pieces_; }

 protected:
  bool BuildLocalShapes(std::vector<ColliderShape2D>& out, std::string& error) const override;
  bool GeometryChanged() const override {
    return !SameBits(points, builtPoints_) || !SameBits(offset, builtOffset_);
  }
  void RememberGeometry() override;

 private:
  std::vector<Vec2> builtPoints_;
  Vec2 builtOffset_;
  mutable std::vector<ColliderShape2D> pieces_;  // cache of the last decomposition
};

// An open chain of segments (ground lines, ramps). Collides on both sides; has no inside.
class EdgeCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};  // local units; at least 2 distinct

 protected:
  bool BuildLocalShapes(std::vector<ColliderShape2D>& out, std::string& error) const override;
  bool GeometryChanged() const override {
    return !SameBits(points, builtPoints_) || !SameBits(offset, builtOffset_);
  }
  void RememberGeometry() override {
    builtPoints_ = points;
    builtOffset_ = offset;
  }

 private:
  std::vector<Vec2> builtPoints_;
  Vec2 builtOffset_;
};

}  // namespace vt
