/*
 * Turns a list of points into one untextured triangle strip in screen pixels. Render projects the
 * points, drops repeats, measures the length run so far and then puts two vertices at each
 * remaining point, one on either side, joined to the previous pair by two triangles. Width and
 * colour follow the distance along the line on screen, not the point index. The position accessors
 * check their index instead of growing the list, so SetPositionCount has to come first.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/detail/local_to_world.h"
#include "platform/render/draw_context.h"

namespace vt {

namespace {

// A mitre longer than this many half widths (very sharp corner) is cut to it.
constexpr float kMiterLimit = 4.0f;

Vec2 Perp(Vec2 d) { return {-d.y, d.x}; }

}  // namespace

// A negative count is raised to 0, since casting it to size_t would ask for an enormous vector.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vec3{};
}

// The mean z of the points in world space, so z values of 1, 2 and 6 sort at 3; without points the
// object's own z stands in.
float LineRenderer::SortDepth() const {
  if (positions.empty()) return transform().position().z;
  float z = 0.0f;
  for (const Vec3& p : positions) z += useWorldSpace ? p.z : transform().TransformPoint(p).z;
  return z / static_cast<float>(positions.size());
}

void LineRenderer::Render(DrawContext& ctx, const CameraView& view) {
  if (positions.size() < 2) return;
  const detail::LocalToWorld m = detail::LocalToWorld::Of(transform());
  // Screen points without repeats (a zero-length piece has no direction).
  std::vector<Vec2> pts;
  pts.reserve(positions.size() + 1);
  for (const Vec3& p : positions) {
    const Vec2 s = view.ToScreen(useWorldSpace ? p : m.Apply(p));
    if (pts.empty() || Vec2::Distance(pts.back(), s) > 1e-4f) pts.push_back(s);
  }
  // The first point is repeated at the end to draw the closing piece, unless the line already ends
  // there.
  if (loop && pts.size() > 2 && Vec2::Distance(pts.back(), pts.front()) > 1e-4f) pts.push_back(pts.front());
  if (pts.size() < 2) return;
  // Needs at least three pieces: A, B, C become A, B, C, A, which is four entries. As the last
  // entry equals the first, the wrap-around below looks at n - 2 and 1 to skip the duplicate.
  const bool closed = loop && pts.size() > 3;

  std::vector<float> along(pts.size(), 0.0f);
  for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + Vec2::Distance(pts[i - 1], pts[i]);
  const float total = std::max(along.back(), 1e-6f);

  const Material& material = EffectiveMaterial();
  std::vector<DrawVertex> v;
  std::vector<int> idx;
  v.reserve(pts.size() * 2);
  idx.reserve((pts.size() - 1) * 6);
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    const float t = along[i] / total;
    const float half = 0.5f * Lerp(startWidth, endWidth, t) * widthMultiplier * view.pixelsPerUnit;
    // Directions of the pieces before and after this point (closed lines wrap around).
    Vec2 before, after;
    if (i > 0)
      before = (pts[i] - pts[i - 1]).Normalized();
    else if (closed)
      before = (pts[n - 1] - pts[n - 2]).Normalized();
    if (i + 1 < n)
      after = (pts[i + 1] - pts[i]).Normalized();
    else if (closed)
      after = (pts[1] - pts[0]).Normalized();
    // An open end has a direction on one side only; copying it makes the mitre equal the normal,
    // so the end is cut square.
    if (before == Vec2{}) before = after;
    if (after == Vec2{}) after = before;
    const Vec2 normal = Perp(before);
    Vec2 miter = Perp((before + after).Normalized());
    // A line that doubles straight back has before + after = 0 and so no mitre direction.
    if (miter == Vec2{}) miter = normal;
    const float cosine = Vec2::Dot(miter, normal);
    // Dividing by the cosine keeps the pieces at full width through the corner: a right-angle turn
    // has cosine 0.707, giving 1.41 half widths. Below 0.25 the limit of 4 takes over.
    const float len = half / std::max(std::fabs(cosine), 1.0f / kMiterLimit);
    const Color c = detail::Multiply(Color::Lerp(startColor, endColor, t), material.color);
    v.push_back({pts[i] + miter * len, c, {t, 0.0f}});
    v.push_back({pts[i] - miter * len, c, {t, 1.0f}});
    if (i > 0) {
      // Even vertices lie on the +mitre side, odd ones on the other. For i = 1, b is 2 and the
      // triangles are 0, 1, 2 and 1, 3, 2.
      const int b = static_cast<int>(2 * i);
      idx.insert(idx.end(), {b - 2, b - 1, b, b - 1, b + 1, b});
    }
  }
  ctx.DrawTriangles(v, idx, nullptr);
}

}  // namespace vt
