// RaycastHit: the first collider met by a line cast in the 3D world, and where.
#pragma once

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vt {

class Collider;

struct RaycastHit {
  Ref<Collider> collider;  // the collider hit (empty once it has been destroyed)
  Vec3 point{};            // world point of the hit
  Vec3 normal{};           // surface normal at the hit, world space, unit length
  float distance = 0.0f;   // from the cast's start to the point, world units
};

}  // namespace vt
