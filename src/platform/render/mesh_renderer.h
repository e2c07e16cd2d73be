// MeshRenderer: draws the mesh of the MeshFilter on its object with its material. Flat meshes
// with "Sprites/Default" (or the unlit shaders) draw their triangles in index order, coloured by
// vertex colour x material colour and textured by the material's main texture when the mesh has
// texture coordinates. "Standard" meshes are solids: each face is flat-shaded by a fixed light,
// faces turned away from the camera are skipped, and the rest are drawn back to front.
#pragma once

#include <string>

#include "platform/render/renderer.h"

namespace vt {

class MeshRenderer : public Renderer {
 public:
  float SortDepth() const override;
  void Render(DrawContext& ctx, const CameraView& view) override;

  // Brightness of a face with world normal `normal` (unit) under "Standard": 0.3 ambient plus
  // 0.7 times the light falling on it.
  static float Shade(Vec3 normal);

 private:
  std::string reportedProblem_;  // the last mesh problem logged, so it is logged once
};

}  // namespace vt
