// 3D colliders: the shapes of 3D bodies, line-cast targets and trigger zones. A solid collider
// moves with the nearest Rigidbody on its object or an ancestor; without one it is a static
// shape that follows its transform. Triggers never collide: they report overlaps
// (OnTriggerEnter / OnTriggerExit). Shapes use the transform's world pose and scale.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vt {

class Rigidbody;

namespace detail {
struct ColliderRec3D;
class World3D;
}  // namespace detail

// What a collider is made of, in its object's local space before scale (centre applied).
struct ColliderGeometry3D {
  enum class Kind { Box, Sphere, Capsule, ConvexMesh, TriangleMesh };
  Kind kind = Kind::Box;
  Vec3 center{};
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};         // box
  float radius = 0.5f;                         // sphere, capsule
  float height = 2.0f;                         // capsule: end to end, caps included
  int direction = 1;                           // capsule axis: 0 = x, 1 = y, 2 = z
  const std::vector<Vec3>* vertices = nullptr; // meshes
  const std::vector<int>* triangles = nullptr; // triangle mesh: three indices per triangle
};

class Collider : public Component {
 public:
  // ---- template fields (read at every physics step; changes apply then) ----
  bool isTrigger = false;   // reports overlaps instead of colliding
  Vec3 center{};            // shape centre in the object's local space, local units
  float friction = 0.6f;    // Coulomb coefficient, >= 0 (a body uses its first solid collider's)
  float bounciness = 0.0f;  // restitution 0..1

  ~Collider() override;

  // ---- runtime state ----
  // The Rigidbody this collider moves with (nearest active one on its object or an ancestor);
  // null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // True while the collider is in the physics world (object active, component enabled).
  bool isInWorld() const { return rec_ != nullptr; }
  // The collider's outline projected onto the x-y plane: a convex polygon in world
  // coordinates, counter-clockwise, from the transform as it is now. Round shapes are given as
  // polygons that enclose them. Empty for a shape with no area in the plane.
  std::vector<Vec2> WorldOutlineXY() const;
  // A sphere around the shape in world space, cheap to work out (for culling).
  Vec3 worldBoundsCenter() const;
  float worldBoundsRadius() const;
  // Geometry as the physics world builds it.
  virtual ColliderGeometry3D geometry() const = 0;

  // ---- lifecycle ----
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Points whose convex hull in the x-y plane is the outline (world coordinates).
  virtual void AppendWorldOutlinePoints(std::vector<Vec2>& out) const = 0;
  // Radius of a sphere around `center` holding the shape, local units (before scale).
  virtual float LocalBoundsRadius() const = 0;
  // Adds a 16-sided polygon that encloses the world circle (centre, radius).
  static void AppendCircle(std::vector<Vec2>& out, Vec2 center, float radius);

 private:
  friend class detail::World3D;
  detail::ColliderRec3D* rec_ = nullptr;  // owned by the world while the collider is in it
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1.0f, 1.0f, 1.0f};  // full extents, local units, > 0

  ColliderGeometry3D geometry() const override;

 protected:
  void AppendWorldOutlinePoints(std::vector<Vec2>& out) const override;
  float LocalBoundsRadius() const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // local units, > 0; scaled by the largest axis scale

  ColliderGeometry3D geometry() const override;

 protected:
  void AppendWorldOutlinePoints(std::vector<Vec2>& out) const override;
  float LocalBoundsRadius() const override;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  // local units, > 0
  float height = 2.0f;  // end to end including the caps, local units (less than 2 * radius: a sphere)
  int direction = 1;    // axis of the capsule: 0 = x, 1 = y, 2 = z

  ColliderGeometry3D geometry() const override;

 protected:
  void AppendWorldOutlinePoints(std::vector<Vec2>& out) const override;
  float LocalBoundsRadius() const override;
};

// A mesh shape: convex (its hull; the only kind a dynamic body can carry) or a triangle mesh
// (static and kinematic bodies; a dynamic body uses its hull instead and says so in the log).
class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;  // local units
  std::vector<int> triangles;  // three vertex indices per triangle (triangle meshes)
  bool convex = false;

  void SetMesh(std::vector<Vec3> meshVertices, std::vector<int> meshTriangles) {
    vertices = std::move(meshVertices);
    triangles = std::move(meshTriangles);
  }
  ColliderGeometry3D geometry() const override;

 protected:
  void AppendWorldOutlinePoints(std::vector<Vec2>& out) const override;
  float LocalBoundsRadius() const override;
};

}  // namespace vt
