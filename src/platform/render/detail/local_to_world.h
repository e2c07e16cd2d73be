// The affine map of a transform chain, read once per draw: every local point then costs one
// multiply-add per axis instead of a walk up the parents.
#pragma once

#include "platform/core/math.h"
#include "platform/core/transform.h"

namespace vt::detail {

struct LocalToWorld {
  Vec3 origin;
  Vec3 ex;  // image of the local x axis (scaled)
  Vec3 ey;
  Vec3 ez;

  static LocalToWorld Of(const Transform& t) {
    LocalToWorld m;
    m.origin = t.TransformPoint({0.0f, 0.0f, 0.0f});
    m.ex = t.TransformPoint({1.0f, 0.0f, 0.0f}) - m.origin;
    m.ey = t.TransformPoint({0.0f, 1.0f, 0.0f}) - m.origin;
    m.ez = t.TransformPoint({0.0f, 0.0f, 1.0f}) - m.origin;
    return m;
  }
  Vec3 Apply(Vec3 p) const { return origin + ex * p.x + ey * p.y + ez * p.z; }
  // Negative when the chain mirrors (an odd number of negative scales).
  float Determinant() const { return Vec3::Dot(ex, Vec3::Cross(ey, ez)); }
};

inline Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace vt::detail
