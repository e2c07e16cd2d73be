// Splits a 2D outline (possibly concave, possibly a path that walks an inner ring and an outer
// ring, as a gear outline does) into convex pieces small enough for the 2D physics engine.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace vt {

struct ConvexDecomposition {
  // Counter-clockwise convex pieces, each with 3..maxVertices points. Their union is the
  // outline's area under the even-odd rule (a loop inside another loop is a hole).
  std::vector<std::vector<Vec2>> pieces;
  // False when the outline crossed itself and part of its area may be missing.
  bool complete = true;
};

// `outline` is one closed path (the last point joins the first). Where the path comes back to a
// point it has already visited, the part in between is a loop of its own; loops of zero area
// (the bridge walked out and back between two rings) vanish. maxVertices is at least 3.
ConvexDecomposition DecomposeConvex(const std::vector<Vec2>& outline, int maxVertices = 8);

// Signed area of a closed polygon: > 0 when counter-clockwise.
float SignedArea(const std::vector<Vec2>& polygon);

// Number of points that are not within `tolerance` of an earlier point.
int CountDistinctPoints(const std::vector<Vec2>& points, float tolerance);

}  // namespace vt
