// RopeMesh: the rope's drawing, a flat triangle strip along its path (two vertices per path
// point, left then right of the direction of travel) with one colour, for any renderer to draw.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace vt {

struct RopeMesh {
  std::vector<Vec3> vertices;  // triangle strip, world space
  Color color = Color::Black();

  // Rebuilds the strip for a path of world points and a full width (world units). Corners are
  // mitred, with the mitre clamped so sharp turns stay tidy.
  void Build(const std::vector<Vec3>& path, float width);
};

}  // namespace vt
