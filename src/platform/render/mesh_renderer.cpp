/*
 * Draws the mesh held by the object's MeshFilter as one batch of screen triangles. Render
 * validates the mesh, moves its vertices to world space and then splits by shader kind. Unlit
 * kinds keep the mesh's vertices and index order, while Standard culls, shades and depth-sorts
 * faces on the CPU and builds new vertex and index lists.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/detail/local_to_world.h"
#include "platform/render/draw_context.h"
#include "platform/render/mesh_filter.h"

namespace vt {

namespace {

// Direction the light travels in: from the viewer's upper left, into the scene.
const Vec3 kLightDirection = Vec3{0.4f, -0.6f, 1.0f}.Normalized();
constexpr float kAmbient = 0.3f;

}  // namespace

// Expects a unit normal and returns 0.3 for faces turned away from the light up to 1 for those
// facing it. A face looking straight at the viewer, (0, 0, -1), has a dot product of 0.81 and gets
// about 0.87.
float MeshRenderer::Shade(Vec3 normal) {
  return kAmbient + (1.0f - kAmbient) * std::max(0.0f, Vec3::Dot(normal, -kLightDirection));
}

float MeshRenderer::SortDepth() const {
  const MeshFilter* mf = GetComponent<MeshFilter>();
  if (mf == nullptr || mf->sharedMesh == nullptr || mf->sharedMesh->vertices.empty()) {
    return transform().position().z;
  }
  return transform().TransformPoint(mf->sharedMesh->bounds().center()).z;
}

void MeshRenderer::Render(DrawContext& ctx, const CameraView& view) {
  const MeshFilter* mf = GetComponent<MeshFilter>();
  if (mf == nullptr || mf->sharedMesh == nullptr) return;
  const Mesh& mesh = *mf->sharedMesh;
  if (mesh.triangles.empty()) return;
  const std::string problem = mesh.Validate();
  if (!problem.empty()) {
    // Rendering repeats every frame, so a problem is logged once and again only after a different
    // one has been reported.
    if (problem != reportedProblem_) {
      Log::Warning("Mesh of '" + transform().Path() + "' not drawn: " + problem);
      reportedProblem_ = problem;
    }
    return;
  }

  const Material& material = EffectiveMaterial();
  const ShaderKind kind = material.kind();
  const detail::LocalToWorld m = detail::LocalToWorld::Of(transform());
  const bool vertexColors = !mesh.colors.empty() && kind != ShaderKind::UnlitTexture && kind != ShaderKind::UnlitColor;
  const bool textured = kind != ShaderKind::UnlitColor && material.mainTexture.IsValid() && !mesh.uv.empty();
  const Sprite* texture = textured ? &material.mainTexture : nullptr;

  std::vector<Vec3> world(mesh.vertices.size());
  for (size_t i = 0; i < world.size(); ++i) world[i] = m.Apply(mesh.vertices[i]);

  auto baseColor = [&](size_t i) {
    return vertexColors ? detail::Multiply(mesh.colors[i], material.color) : material.color;
  };
  // Mesh coordinates count v from the bottom of the texture and DrawVertex from the top, so 0.25
  // becomes 0.75.
  auto uvOf = [&](size_t i) { return textured ? Vec2{mesh.uv[i].x, 1.0f - mesh.uv[i].y} : Vec2{}; };

  if (kind != ShaderKind::Standard) {
    std::vector<DrawVertex> v(world.size());
    for (size_t i = 0; i < world.size(); ++i) v[i] = {view.ToScreen(world[i]), baseColor(i), uvOf(i)};
    ctx.DrawTriangles(v, mesh.triangles, texture);
    return;
  }

  // Solids: one colour per face, back faces culled, painter's order by face depth.
  struct Face {
    float depth;
    int first;  // index of the face's first corner in mesh.triangles
    float shade;
  };
  // A mirroring transform, such as a scale of -1 on x, reverses the winding and so turns the cross
  // product around; without the sign change below, the wrong faces would be culled.
  const bool mirrored = m.Determinant() < 0.0f;
  std::vector<Face> faces;
  faces.reserve(mesh.triangles.size() / 3);
  for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    const Vec3& a = world[static_cast<size_t>(mesh.triangles[t])];
    const Vec3& b = world[static_cast<size_t>(mesh.triangles[t + 1])];
    const Vec3& c = world[static_cast<size_t>(mesh.triangles[t + 2])];
    Vec3 n = Vec3::Cross(b - a, c - a);
    if (mirrored) n = -n;
    // The camera looks along +z: a face is seen from the front when its normal points to -z.
    if (n.z >= 0.0f) continue;
    // Edge-on and zero-area faces have n.z = 0 and are already gone, so the normal here has a
    // length to divide by. Depth is the mean z of the corners.
    faces.push_back({(a.z + b.z + c.z) / 3.0f, static_cast<int>(t), Shade(n.Normalized())});
  }
  // Larger z is farther away and goes first, so nearer faces paint over it. The stable sort keeps
  // mesh order for equal depths.
  std::stable_sort(faces.begin(), faces.end(), [](const Face& x, const Face& y) { return x.depth > y.depth; });
  std::vector<DrawVertex> v;
  std::vector<int> idx;
  v.reserve(faces.size() * 3);
  idx.reserve(faces.size() * 3);
  // Corners are not shared between faces, because one vertex may need a different shade in each. A
  // cube showing three sides has 6 visible triangles and so 18 vertices.
  for (const Face& f : faces) {
    for (int k = 0; k < 3; ++k) {
      const size_t i = static_cast<size_t>(mesh.triangles[static_cast<size_t>(f.first + k)]);
      Color c = baseColor(i);
      // Shading leaves alpha alone, so a dark face is no more transparent than a lit one.
      c = {c.r * f.shade, c.g * f.shade, c.b * f.shade, c.a};
      idx.push_back(static_cast<int>(v.size()));
      v.push_back({view.ToScreen(world[i]), c, uvOf(i)});
    }
  }
  ctx.DrawTriangles(v, idx, texture);
}

}  // namespace vt
