/*
 * Pure functions on vertex lists: UVUnwrap takes the extremes from GetBounds and scales each point
 * into them.
 */
#include "gears/gear_helper.h"

#include <algorithm>
#include <limits>

namespace vantrel {

std::vector<vt::Vec3> GearHelper::AddGearNormals(int verticesLength) {
  // The clamp comes before the cast, since a negative count would become a huge size_t.
  return std::vector<vt::Vec3>(static_cast<size_t>(std::max(0, verticesLength)), vt::Vec3{0.0f, 1.0f, 0.0f});
}

vt::Vec2 GearHelper::SetVectorLength(vt::Vec2 vector, float length) { return vector.Normalized() * length; }

std::array<float, 4> GearHelper::GetBounds(const std::vector<vt::Vec3>& vec) {
  constexpr float kMax = std::numeric_limits<float>::max();
  // Starts inside out so that the first point replaces all four values; an empty list returns it
  // unchanged.
  std::array<float, 4> b{kMax, kMax, -kMax, -kMax};
  for (const vt::Vec3& p : vec) {
    if (p.x < b[0]) b[0] = p.x;
    if (p.y < b[1]) b[1] = p.y;
    if (p.x > b[2]) b[2] = p.x;
    if (p.y > b[3]) b[3] = p.y;
  }
  return b;
}

std::vector<vt::Vec2> GearHelper::UVUnwrap(const std::vector<vt::Vec3>& vertices) {
  const std::array<float, 4> b = GetBounds(vertices);
  const float width = b[2] - b[0];
  const float height = b[3] - b[1];
  std::vector<vt::Vec2> uv;
  uv.reserve(vertices.size());
  for (const vt::Vec3& p : vertices) {
    // With x running from -1.5 to 1.5, a point at x = 0 gets u = 1.5 / 3 = 0.5.
    uv.push_back({width > 0.0f ? (p.x - b[0]) / width : 0.0f, height > 0.0f ? (p.y - b[1]) / height : 0.0f});
  }
  return uv;
}

}  // namespace vantrel
