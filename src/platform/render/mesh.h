// Mesh: a triangle mesh in its object's local space — vertices, triangle indices (three per
// triangle), and optional per-vertex colours, texture coordinates and normals. Shared between
// renderers through std::shared_ptr; MeshFilter hands out an object's own copy when asked.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace vt {

struct Bounds3 {
  Vec3 min;
  Vec3 max;
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
};

class Mesh {
 public:
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<int> triangles;  // indices into vertices, three per triangle
  std::vector<Color> colors;   // one per vertex, or empty (white)
  std::vector<Vec2> uv;        // one per vertex, or empty; (0, 0) is the texture's bottom-left
  std::vector<Vec3> normals;   // one per vertex, or empty

  // Removes every vertex, index, colour, coordinate and normal.
  void Clear();
  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }

  // Per-vertex normals: the area-weighted average of the faces around each vertex (a vertex
  // used by one face only gets that face's normal). Face normal = (b - a) x (c - a), normalised.
  void RecalculateNormals();
  // Bounding box of the vertices (zero box when empty).
  Bounds3 bounds() const;

  // Empty when the mesh can be drawn; otherwise what is wrong ("triangle index 7 out of range").
  std::string Validate() const;
};

}  // namespace vt
