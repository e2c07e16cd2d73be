#include "platform/rope/rope_mesh.h"

#include <algorithm>

namespace vt {

void RopeMesh::Build(const std::vector<Vec3>& path, float width) {
  vertices.clear();
  // Drop repeated points: they have no direction.
  std::vector<Vec3> pts;
  pts.reserve(path.size());
  for (const Vec3& p : path) {
    if (pts.empty() || (p.xy() - pts.back().xy()).LengthSquared() > 1e-12f) pts.push_back(p);
  }
  if (pts.size() < 2 || !(width > 0.0f)) return;
  float half = width * 0.5f;
  vertices.reserve(pts.size() * 2);
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec2 in = i > 0 ? (pts[i].xy() - pts[i - 1].xy()).Normalized() : Vec2{};
    Vec2 out = i + 1 < pts.size() ? (pts[i + 1].xy() - pts[i].xy()).Normalized() : Vec2{};
    Vec2 dir = (in + out).Normalized();
    if (dir == Vec2{}) dir = out != Vec2{} ? out : in;  // a full turn back: use one side
    Vec2 normal{-dir.y, dir.x};
    // Mitre: widen so both pieces keep their width, at most twice.
    Vec2 edge = out != Vec2{} ? out : in;
    float c = std::fabs(Vec2::Dot(normal, Vec2{-edge.y, edge.x}));
    float scale = half / std::max(c, 0.5f);
    vertices.push_back(pts[i] + Vec3(normal * scale, 0.0f));
    vertices.push_back(pts[i] - Vec3(normal * scale, 0.0f));
  }
}

}  // namespace vt
