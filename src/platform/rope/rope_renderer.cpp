/*
 * Turns the strip held by the Rope on the same object into screen-space triangles. Sorting and
 * drawing only read that mesh; colour alone flows back to the rope, in LateUpdate. Without a Rope
 * nothing is drawn.
 */
#include "platform/rope/rope_renderer.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/draw_context.h"
#include "platform/rope/rope.h"

namespace vt {

Rope* RopeRenderer::rope() const { return GetComponent<Rope>(); }

Color RopeRenderer::DrawColor() const { return EffectiveMaterial().color; }

// Averages z over the strip's vertices: a straight rope from z 0 to z 4 has vertices at 0, 0, 4, 4
// and sorts at 2. An empty mesh would divide by zero, so the object's own z stands in.
float RopeRenderer::SortDepth() const {
  const Rope* r = rope();
  if (r == nullptr || r->mesh().vertices.empty()) return transform().position().z;
  float z = 0.0f;
  for (const Vec3& v : r->mesh().vertices) z += v.z;
  return z / static_cast<float>(r->mesh().vertices.size());
}

void RopeRenderer::LateUpdate() {
  if (Rope* r = rope()) r->SetColor(DrawColor());
}

void RopeRenderer::Render(DrawContext& ctx, const CameraView& view) {
  const Rope* r = rope();
  if (r == nullptr) return;
  const std::vector<Vec3>& strip = r->mesh().vertices;
  const Color color = DrawColor();
  // Fewer than three vertices form no triangle, and the unsigned size() - 2 below would wrap
  // around for sizes under two.
  if (strip.size() < 3 || color.a <= 0.0f) return;
  // The mesh is a triangle strip in world space: triangle i is made of vertices i, i+1, i+2.
  std::vector<DrawVertex> vertices(strip.size());
  for (size_t i = 0; i < strip.size(); ++i) vertices[i] = {view.ToScreen(strip[i]), color, {}};
  std::vector<int> indices;
  indices.reserve((strip.size() - 2) * 3);
  // Four vertices give 0,1,2 and 1,2,3, which wind in opposite directions.
  for (int i = 0; i + 2 < static_cast<int>(strip.size()); ++i) {
    indices.push_back(i);
    indices.push_back(i + 1);
    indices.push_back(i + 2);
  }
  ctx.DrawTriangles(vertices, indices);
}

}  // namespace vt
