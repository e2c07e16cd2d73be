/*
 * Computes normals and bounds for a triangle mesh and checks that its arrays fit together. The
 * results are worked out afresh from the public arrays on each call, so normals go stale when
 * vertices change until RecalculateNormals runs again.
 */
#include "platform/render/mesh.h"

#include <algorithm>

namespace vt {

void Mesh::Clear() {
  vertices.clear();
  triangles.clear();
  colors.clear();
  uv.clear();
  normals.clear();
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> sum(vertices.size());
  const size_t n = vertices.size();
  // Stops before an incomplete last triangle: with 7 indices, t takes 0 and 3 but not 6. Triangles
  // with an index out of range are skipped too, so this can run on a mesh that Validate rejects.
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const int ia = triangles[t], ib = triangles[t + 1], ic = triangles[t + 2];
    if (ia < 0 || ib < 0 || ic < 0 || static_cast<size_t>(ia) >= n || static_cast<size_t>(ib) >= n ||
        static_cast<size_t>(ic) >= n) {
      continue;
    }
    // The unnormalised cross product weighs each face by twice its area.
    const Vec3 face = Vec3::Cross(vertices[static_cast<size_t>(ib)] - vertices[static_cast<size_t>(ia)],
                                  vertices[static_cast<size_t>(ic)] - vertices[static_cast<size_t>(ia)]);
    sum[static_cast<size_t>(ia)] += face;
    sum[static_cast<size_t>(ib)] += face;
    sum[static_cast<size_t>(ic)] += face;
  }
  normals.resize(n);
  for (size_t i = 0; i < n; ++i) normals[i] = sum[i].Normalized();
}

Bounds3 Mesh::bounds() const {
  if (vertices.empty()) return {};
  // Starting from a vertex rather than zero keeps the origin out of the box: x values 5 to 8 give
  // a minimum of 5, not 0.
  Bounds3 b{vertices.front(), vertices.front()};
  for (const Vec3& v : vertices) {
    b.min = {std::min(b.min.x, v.x), std::min(b.min.y, v.y), std::min(b.min.z, v.z)};
    b.max = {std::max(b.max.x, v.x), std::max(b.max.y, v.y), std::max(b.max.z, v.z)};
  }
  return b;
}

// Reports the first problem found. MeshRenderer relies on an empty result before it indexes
// vertices, colours and texture coordinates without further checks.
std::string Mesh::Validate() const {
  if (triangles.size() % 3 != 0)
    return "triangle index count " + std::to_string(triangles.size()) + " is not a multiple of 3";
  for (size_t i = 0; i < triangles.size(); ++i) {
    if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size()) {
      return "triangle index " + std::to_string(triangles[i]) + " out of range (" + std::to_string(vertices.size()) +
             " vertices)";
    }
  }
  if (!colors.empty() && colors.size() != vertices.size()) return "colour count differs from vertex count";
  if (!uv.empty() && uv.size() != vertices.size()) return "texture coordinate count differs from vertex count";
  return {};
}

}  // namespace vt
