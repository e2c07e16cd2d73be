/*
 * Computes a flat gear's points, its collider outline and its triangles. The three functions share
 * one index layout: with n teeth the rings start at 0, 2n, 4n and 6n, so a new order in
 * GearRingVertices means changing the other two as well. For 8 teeth that is 64 points, with rings
 * starting at 0, 16, 32 and 48.
 */
#include "gears/detail/gear_rings.h"

#include <cmath>

namespace vantrel::detail {

namespace {

vt::Vec3 Polar(float r, float theta) { return {r * std::cos(theta), r * std::sin(theta), 0.0f}; }

}  // namespace

std::vector<vt::Vec3> GearRingVertices(const GearStructure& g, float step) {
  const int n = g.sides;
  const int ring = 2 * n;
  const float a = step;
  // Half a step offsets the rings: with 8 teeth the step is 22.5 degrees and the inner points lie
  // at 11.25, 33.75 and so on.
  const float h = a * 0.5f;
  const float s = g.teethSlant;
  std::vector<vt::Vec3> v;
  v.reserve(static_cast<size_t>(4 * ring));
  for (int k = 0; k < ring; ++k) v.push_back(Polar(g.innerRadius, h + a * static_cast<float>(k)));
  const float rootShift = a * g.rootAngleShiftMultiplier;
  for (int k = 0; k < ring; ++k) {
    const float base = h + a * static_cast<float>(k);
    // Even points open a tooth and odd ones close it, so a positive shift moves both edges inward
    // and narrows the tooth.
    v.push_back(Polar(g.rootRadius, k % 2 == 0 ? base + rootShift : base - rootShift));
  }
  const float outerShift = a * g.outerAngleShiftMultiplier;
  for (int j = 0; j < n; ++j) {
    // Both edges get the same slant, which leans the tooth without changing its angular width; the
    // tips below get twice as much.
    v.push_back(Polar(g.outerRadius, (outerShift + (h + a * static_cast<float>(2 * j))) + s));
    v.push_back(Polar(g.outerRadius, ((h + a * static_cast<float>(2 * j + 1)) - outerShift) + s));
  }
  const float tipShift = a * g.tipAngleShiftMultiplier;
  const float tipSlant = s * 2.0f;
  for (int j = 0; j < n; ++j) {
    v.push_back(Polar(g.tipRadius, (tipShift + (h + a * static_cast<float>(2 * j))) + tipSlant));
    v.push_back(Polar(g.tipRadius, ((h + a * static_cast<float>(2 * j + 1)) - tipShift) + tipSlant));
  }
  return v;
}

std::vector<vt::Vec2> GearOutlinePath(const std::vector<vt::Vec3>& rings, int sides) {
  const int n = sides;
  std::vector<vt::Vec2> path;
  // The test for n below one comes first, so a negative count is never cast to size_t.
  if (n < 1 || rings.size() < static_cast<size_t>(8 * n)) return path;
  path.reserve(static_cast<size_t>(8 * n + 2));
  auto at = [&](int i) { return rings[static_cast<size_t>(i)].xy(); };
  for (int k = 0; k < 2 * n; ++k) path.push_back(at(k));
  path.push_back(at(0));
  for (int j = 0; j < n; ++j) {
    // With 8 teeth, tooth 0 visits points 16, 32, 48, 49, 33 and 17.
    path.push_back(at(2 * n + 2 * j));
    path.push_back(at(4 * n + 2 * j));
    path.push_back(at(6 * n + 2 * j));
    path.push_back(at(6 * n + 2 * j + 1));
    path.push_back(at(4 * n + 2 * j + 1));
    path.push_back(at(2 * n + 2 * j + 1));
  }
  path.push_back(at(2 * n));
  return path;
}

std::vector<int> GearTriangles(int sides) {
  const int n = sides;
  const int ring = 2 * n;
  std::vector<int> t;
  if (n < 1) return t;
  t.reserve(static_cast<size_t>(24 * n));
  for (int k = 0; k < ring; ++k) {
    // Joins the last segment back to the first point: with 8 teeth, k = 15 gives k1 = 0.
    const int k1 = (k + 1) % ring;
    t.insert(t.end(), {k, k1, ring + k, k1, ring + k1, ring + k});
  }
  for (int j = 0; j < n; ++j) {
    const int m = 2 * j;
    t.insert(t.end(), {2 * n + m, 2 * n + m + 1, 4 * n + m, 2 * n + m + 1, 4 * n + m + 1, 4 * n + m});
  }
  for (int j = 0; j < n; ++j) {
    const int m = 2 * j;
    t.insert(t.end(), {4 * n + m, 4 * n + m + 1, 6 * n + m, 4 * n + m + 1, 6 * n + m + 1, 6 * n + m});
  }
  return t;
}

}  // namespace vantrel::detail
