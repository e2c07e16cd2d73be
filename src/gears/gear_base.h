// GearBase: what the flat gear (Gear) and the solid gear (Gear3D) share — the nine parameters,
// the mesh lists of the last build, the mesh and the three components that show it and collide
// with it (all on the gear's own object).
//
// Gears in level templates are stored built: the MeshFilter's mesh, the MeshRenderer's material
// and the PolygonCollider2D's points are template data next to the parameters, and play code
// never rebuilds them. On creation a gear finds those components on its object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gears/gear_structure.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vt {
class Mesh;
class MeshFilter;
class MeshRenderer;
class PolygonCollider2D;
class TypeRegistry;
}  // namespace vt

namespace vantrel {

class GearCreator;
void RegisterGearsTypes(vt::TypeRegistry& registry);

class GearBase : public vt::Component {
 public:
  // When true, builds skip parameter validation (negative radii are then kept as they are).
  static bool IgnoreValidation;

  const std::vector<vt::Vec3>& Vertices() const { return vertices; }
  const std::vector<int>& Triangles() const { return triangles; }
  const std::vector<vt::Vec2>& UVs() const { return uvs; }
  const std::shared_ptr<vt::Mesh>& _Mesh() const { return mesh; }
  vt::MeshFilter* C_MF() const { return c_mf.Get(); }
  vt::MeshRenderer* C_MR() const { return c_mr.Get(); }
  vt::PolygonCollider2D* C_EC2D_() const { return C_EC2D.Get(); }

  virtual void Rebuild() = 0;
  // Destroys the gear's joints at once; returns how many.
  virtual int32_t RemoveAllJoints() = 0;

  // A new object "GearCreator from <name>" at the gear's position holding this gear's design,
  // material, body flag and surface values; returns its GearCreator.
  GearCreator& OpenInGearCreator();
  // Gives the renderer a fresh lit ("Standard") material.
  void ReassignMaterial();
  // The mesh vertices in world space, in order.
  std::vector<vt::Vec3> GetTransformedVertices() const;

  void Awake() override;

 protected:
  friend void RegisterGearsTypes(vt::TypeRegistry& registry);

  std::vector<vt::Vec3> vertices;  // local space, z = 0 for a flat gear
  std::vector<int> triangles;      // three indices per triangle
  std::vector<vt::Vec2> uvs;       // one per vertex
  std::shared_ptr<vt::Mesh> mesh;  // the mesh of the last build
  vt::Ref<vt::MeshFilter> c_mf;
  vt::Ref<vt::MeshRenderer> c_mr;
  vt::Ref<vt::PolygonCollider2D> C_EC2D;

  // ---- parameters (template data) ----
  int32_t sides = 0;
  float innerRadius = 0.0f;
  float rootRadius = 0.0f;
  float rootAngleShiftMultiplier = 0.0f;
  float outerRadius = 0.0f;
  float outerAngleShiftMultiplier = 0.0f;
  float tipRadius = 0.0f;
  float tipAngleShiftMultiplier = 0.0f;
  float teethSlant = 0.0f;

  void StoreParameters(const GearStructure& g);
  GearStructure Parameters() const;
};

}  // namespace vantrel
