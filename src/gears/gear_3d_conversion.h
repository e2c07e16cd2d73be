// Gear3DConversion: turns a flat gear mesh (laid out as Gear builds it: 8n vertices in four
// rings, 8n triangles) into a solid of a given thickness — a front face at z - thickness/2
// (towards the viewer), a back face at z + thickness/2, walls round the outline and the hole —
// with every triangle on vertices of its own, so the solid is lit face by face.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"

namespace vantrel {

class Gear3DConversion {
 public:
  // Rebuilds `mesh` in place (32n triangles, 96n vertices, flat normals, no texture
  // coordinates) and returns it.
  static vt::Mesh& Convert(vt::Mesh& mesh, int sides, float thickness);

  Gear3DConversion() = delete;

 private:
  static void DoubleAndSetupVertices(std::vector<vt::Vec3>& vertices, float halfThickness);
  static void DoubleAndFlipTriangles(std::vector<int>& triangles, int verticesCountHalved);
  static void SetupTriangles(std::vector<int>& triangles, int sides, int verticesCountHalved);
  static std::vector<vt::Vec3> GetSeparatedVertices(const std::vector<vt::Vec3>& vertices,
                                                    const std::vector<int>& triangles);
  static std::vector<int> GetSeparatedTriangles(const std::vector<int>& triangles);
};

}  // namespace vantrel
