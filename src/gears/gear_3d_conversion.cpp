/*
 * Builds the solid in steps that share one index scheme: a front vertex i has its back twin at i +
 * h, where h is the flat vertex count. Vertices are doubled first, because the flipped back face
 * and the walls refer to those twins. Only after the walls are added are the shared vertices split
 * up, one for each triangle corner. With 12 sides, 96 flat vertices become 192, and 192 face
 * triangles plus 192 wall triangles give 1152 separate vertices.
 */
#include "gears/gear_3d_conversion.h"

#include <utility>

namespace vantrel {

vt::Mesh& Gear3DConversion::Convert(vt::Mesh& mesh, int sides, float thickness) {
  std::vector<vt::Vec3> v = mesh.vertices;
  std::vector<int> t = mesh.triangles;
  DoubleAndSetupVertices(v, thickness * 0.5f);
  // The list was just doubled, so this is the flat vertex count again, the offset from front to
  // back.
  const int half = static_cast<int>(static_cast<float>(v.size()) * 0.5f);
  DoubleAndFlipTriangles(t, half);
  SetupTriangles(t, sides, half);
  mesh.vertices = GetSeparatedVertices(v, t);
  mesh.triangles = GetSeparatedTriangles(t);
  // The flat mesh's per-vertex data no longer matches the new vertices.
  mesh.uv.clear();
  mesh.colors.clear();
  mesh.normals.assign(mesh.vertices.size(), vt::Vec3{});
  mesh.RecalculateNormals();
  return mesh;
}

// The copies are made before any z moves, so both halves start from the same flat shape. At z = 0
// and a half thickness of 0.25, the front ends at -0.25 and the back at 0.25.
void Gear3DConversion::DoubleAndSetupVertices(std::vector<vt::Vec3>& vertices, float halfThickness) {
  const size_t h = vertices.size();
  vertices.reserve(2 * h);
  for (size_t i = 0; i < h; ++i) vertices.push_back(vertices[i]);
  for (size_t i = 0; i < h; ++i) vertices[i].z -= halfThickness;
  for (size_t i = h; i < 2 * h; ++i) vertices[i].z += halfThickness;
}

void Gear3DConversion::DoubleAndFlipTriangles(std::vector<int>& triangles, int verticesCountHalved) {
  const size_t count = triangles.size();
  triangles.reserve(2 * count);
  for (size_t i = 0; i < count; ++i) triangles.push_back(triangles[i] + verticesCountHalved);
  for (size_t i = count; i + 2 < triangles.size(); i += 3) {
    // Swapping two corners reverses the winding, so the back face looks away from the front. With
    // an offset of 96, (0, 1, 24) becomes (97, 96, 120). The list length must be a multiple of
    // three.
    std::swap(triangles[i], triangles[i + 1]);
  }
}

// Rings of 2n vertices follow each other: hole, root, outer, tip. In the last three, even indices
// are a tooth's first points and odd ones its second. With n = 12, the tooth starting at root 24
// continues at outer 48 and tip 72.
void Gear3DConversion::SetupTriangles(std::vector<int>& triangles, int sides, int verticesCountHalved) {
  const int n = sides;
  const int h = verticesCountHalved;
  auto B = [h](int x) { return h + x; };
  auto add = [&](int a, int b, int c) { triangles.insert(triangles.end(), {a, b, c}); };
  // Hole wall.
  for (int i = 0; i < 2 * n; ++i) {
    // The last point joins the first to close the ring: with n = 12, 23 is followed by 0.
    const int a = i + 1 == 2 * n ? 0 : i + 1;
    add(a, i, B(a));
    add(i, B(i), B(a));
  }
  // Root circle between the teeth (from each tooth's second root point to the next tooth's first).
  for (int m = 2 * n + 1; m <= 4 * n - 1; m += 2) {
    // The wrap goes back to the start of the root ring, not to 0: with n = 12, 47 is followed by
    // 24.
    const int b = m + 1 == 4 * n ? 2 * n : m + 1;
    add(m, b, B(m));
    add(B(m), b, B(b));
  }
  // Lower leading flanks (root to outer).
  for (int m = 2 * n; m <= 4 * n - 2; m += 2) {
    add(m, m + 2 * n, B(m));
    add(B(m + 2 * n), B(m), m + 2 * n);
  }
  // Lower trailing flanks.
  for (int m = 2 * n + 1; m <= 4 * n - 1; m += 2) {
    add(m + 2 * n, m, B(m + 2 * n));
    add(m, B(m), B(m + 2 * n));
  }
  // Upper leading flanks (outer to tip).
  for (int m = 4 * n; m <= 6 * n - 2; m += 2) {
    add(m, m + 2 * n, B(m));
    add(B(m + 2 * n), B(m), m + 2 * n);
  }
  // Upper trailing flanks.
  for (int m = 4 * n + 1; m <= 6 * n - 1; m += 2) {
    add(m + 2 * n, m, B(m + 2 * n));
    add(m, B(m), B(m + 2 * n));
  }
  // Tooth tops.
  for (int m = 6 * n; m <= 8 * n - 2; m += 2) {
    add(m, m + 1, B(m));
    add(m + 1, B(m + 1), B(m));
  }
}

std::vector<vt::Vec3> Gear3DConversion::GetSeparatedVertices(const std::vector<vt::Vec3>& vertices,
                                                             const std::vector<int>& triangles) {
  std::vector<vt::Vec3> out;
  out.reserve(triangles.size());
  for (int i : triangles) {
    // An index out of range yields a point at the origin instead of being skipped, which keeps the
    // output as long as the index list and the triples aligned.
    out.push_back(i >= 0 && static_cast<size_t>(i) < vertices.size() ? vertices[static_cast<size_t>(i)] : vt::Vec3{});
  }
  return out;
}

// Corner i now owns vertex i, so the indices simply count up.
std::vector<int> Gear3DConversion::GetSeparatedTriangles(const std::vector<int>& triangles) {
  std::vector<int> out(triangles.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int>(i);
  return out;
}

}  // namespace vantrel
