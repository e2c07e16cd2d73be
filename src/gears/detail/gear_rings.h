// The vertex rings and the outline path of a flat gear, shared by Gear (which builds them into a
// mesh and a collider) and GearCreator (which previews a design). Single-precision arithmetic in
// the documented order, so both give bit-identical points.
#pragma once

#include <vector>

#include "gears/gear_structure.h"
#include "platform/core/math.h"

namespace vantrel::detail {

// 8n points: inner ring (0 .. 2n-1), root ring (2n .. 4n-1), outer points (4n .. 6n-1) and tip
// points (6n .. 8n-1), two per tooth in angular order. `step` is one angular step (pi / n).
std::vector<vt::Vec3> GearRingVertices(const GearStructure& g, float step);

// The 8n + 2 point outline of the rings above: the inner ring, its first point again, then per
// tooth root, outer, tip, tip, outer, root, and the first root point again.
std::vector<vt::Vec2> GearOutlinePath(const std::vector<vt::Vec3>& rings, int sides);

// The 8n triangles of the flat gear: solid ring, tooth bodies, tooth tips.
std::vector<int> GearTriangles(int sides);

}  // namespace vantrel::detail
