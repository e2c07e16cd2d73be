/*
 * Holds the state common to flat and solid gears and carries it between components, parameter
 * structures and the design tool. Awake adopts what is already on the object, while
 * StoreParameters and Parameters copy the design in and out without building anything.
 * OpenInGearCreator reads the same fields together with the object's live components. A new
 * parameter therefore has to be added in all three copying methods, or it is lost on the way.
 */
#include "gears/gear_base.h"

#include "gears/default_material_provider.h"
#include "gears/gear_creator.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace vantrel {

bool GearBase::IgnoreValidation = false;

// Fills only what is still unset. The filter is looked up before the mesh, because the mesh is
// taken from it.
void GearBase::Awake() {
  // A gear loaded from a template arrives built: take its components and mesh as they are.
  if (!c_mf) c_mf = GetComponent<vt::MeshFilter>();
  if (!c_mr) c_mr = GetComponent<vt::MeshRenderer>();
  if (!C_EC2D) C_EC2D = GetComponent<vt::PolygonCollider2D>();
  if (!mesh && c_mf && c_mf->sharedMesh) {
    // The mesh is shared with the filter, not copied; only the vertex, triangle and texture
    // coordinate lists are copies of its data.
    mesh = c_mf->sharedMesh;
    if (vertices.empty()) vertices = mesh->vertices;
    if (triangles.empty()) triangles = mesh->triangles;
    if (uvs.empty()) uvs = mesh->uv;
  }
}

// Takes the values unchecked and leaves the shown mesh as it is; a rebuild is needed before they
// become visible.
void GearBase::StoreParameters(const GearStructure& g) {
  sides = g.sides;
  innerRadius = g.innerRadius;
  rootRadius = g.rootRadius;
  rootAngleShiftMultiplier = g.rootAngleShiftMultiplier;
  outerRadius = g.outerRadius;
  outerAngleShiftMultiplier = g.outerAngleShiftMultiplier;
  tipRadius = g.tipRadius;
  tipAngleShiftMultiplier = g.tipAngleShiftMultiplier;
  teethSlant = g.teethSlant;
}

GearStructure GearBase::Parameters() const {
  GearStructure g;
  g.innerRadius = innerRadius;
  g.rootRadius = rootRadius;
  g.rootAngleShiftMultiplier = rootAngleShiftMultiplier;
  g.outerRadius = outerRadius;
  g.outerAngleShiftMultiplier = outerAngleShiftMultiplier;
  g.tipRadius = tipRadius;
  g.tipAngleShiftMultiplier = tipAngleShiftMultiplier;
  g.sides = sides;
  g.teethSlant = teethSlant;
  return g;
}

// Only the position is taken over, not rotation or scale, and the gear itself stays unchanged. A
// solid gear's thickness is not passed on.
GearCreator& GearBase::OpenInGearCreator() {
  vt::GameObject& object = scene().CreateObject("GearCreator from " + gameObject().name());
  object.transform().SetPosition(transform().position());
  GearCreator& creator = object.AddComponent<GearCreator>();
  if (c_mr) creator.material = c_mr->material;
  // A body of either physics world counts, so a gear already moved to 3D keeps its body flag.
  creator.attachRigidbody = GetComponent<vt::Rigidbody2D>() != nullptr || GetComponent<vt::Rigidbody>() != nullptr;
  if (const vt::Collider2D* c2 = GetComponent<vt::Collider2D>()) {
    // A collider without a material of its own uses the engine's default surface.
    const vt::PhysicsMaterial2D surface = c2->sharedMaterial ? *c2->sharedMaterial : vt::PhysicsMaterial2D{};
    creator.bounciness = surface.bounciness;
    creator.friction = surface.friction;
  }
  // Runs after the 2D block, so a 3D collider's values win when both exist. With neither, the
  // creator keeps the surface values it started with.
  if (const vt::Collider* c3 = GetComponent<vt::Collider>()) {
    creator.bounciness = c3->bounciness;
    creator.friction = c3->friction;
  }
  creator.gearSides = sides;
  creator.gearInnerRadius = innerRadius;
  creator.gearRootRadius = rootRadius;
  creator.gearRootAngleShiftMultiplier = rootAngleShiftMultiplier;
  creator.gearOuterRadius = outerRadius;
  creator.gearOuterAngleShiftMultiplier = outerAngleShiftMultiplier;
  creator.gearTipRadius = tipRadius;
  creator.gearTipAngleShiftMultiplier = tipAngleShiftMultiplier;
  creator.gearTeethSlant = teethSlant;
  return creator;
}

// Replaces the renderer's whole material, so a colour or texture set on the old one no longer
// shows. Without a renderer nothing happens.
void GearBase::ReassignMaterial() {
  if (c_mr) c_mr->material = DefaultMaterialProvider::GetDefaultMaterial3D(true);
}

// Works from the stored vertex list and the transform at the time of the call, so the result does
// not follow later movement. An empty list gives an empty result.
std::vector<vt::Vec3> GearBase::GetTransformedVertices() const {
  std::vector<vt::Vec3> out;
  out.reserve(vertices.size());
  for (const vt::Vec3& v : vertices) out.push_back(transform().TransformPoint(v));
  return out;
}

}  // namespace vantrel
