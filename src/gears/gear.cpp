/*
 * Turns stored gear parameters into a drawn mesh and a matching 2D collider, and offers helpers
 * for looks, physics material and joints. Both Build overloads store the parameters and call
 * BuildMesh, which validates them, makes sure the components exist, computes the points and passes
 * them to the mesh filter and the collider. The setters for looks work through the renderer
 * reference that a build fills in, and do nothing while it is empty. The joint helpers work on the
 * gear's object and need no mesh.
 */
#include "gears/gear.h"

#include <cmath>

#include "gears/default_material_provider.h"
#include "gears/detail/gear_rings.h"
#include "gears/gear_3d_conversion.h"
#include "gears/gear_helper.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/physics3d/joint.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace vantrel {

namespace {

// Hue, saturation and value in 0..1 to an opaque colour.
vt::Color FromHsv(float h, float s, float v) {
  // Hue 1 wraps round to 0. For h = 0.5, s = 1, v = 1: h6 is 3, so sector 3 with f = 0, p = 0 and
  // q = 1 gives {0, 1, 1}, cyan.
  const float h6 = std::fmod(h, 1.0f) * 6.0f;
  const int sector = static_cast<int>(h6) % 6;
  const float f = h6 - std::floor(h6);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (sector) {
    case 0: return {v, t, p, 1.0f};
    case 1: return {q, v, p, 1.0f};
    case 2: return {p, v, t, 1.0f};
    case 3: return {p, q, v, 1.0f};
    case 4: return {t, p, v, 1.0f};
    default: return {v, p, q, 1.0f};
  }
}

// The floats are matched by position, so two swapped arguments still compile and quietly give a
// different gear.
GearStructure MakeStructure(int32_t sides, float innerRadius, float rootRadius, float rootAngleShiftMultiplier,
                            float outerRadius, float outerAngleShiftMultiplier, float tipRadius,
                            float tipAngleShiftMultiplier, float teethSlant) {
  GearStructure g;
  g.sides = sides;
  g.innerRadius = innerRadius;
  g.rootRadius = rootRadius;
  g.rootAngleShiftMultiplier = rootAngleShiftMultiplier;
  g.outerRadius = outerRadius;
  g.outerAngleShiftMultiplier = outerAngleShiftMultiplier;
  g.tipRadius = tipRadius;
  g.tipAngleShiftMultiplier = tipAngleShiftMultiplier;
  g.teethSlant = teethSlant;
  return g;
}

}  // namespace

// ---- creation ----

Gear& Gear::AddGear(vt::Scene& scene, vt::Vec3 position, int32_t sides, float innerRadius, float rootRadius,
                    float rootAngleShiftMultiplier, float outerRadius, float outerAngleShiftMultiplier,
                    float tipRadius, float tipAngleShiftMultiplier, float teethSlant,
                    std::shared_ptr<vt::Material> meshMatt, bool attachRigidbody) {
  vt::GameObject& object = scene.CreateObject("GameObject");
  object.transform().SetPosition(position);
  Gear& gear = object.AddComponent<Gear>();
  // If validation fails, the object stays in the scene and the gear is still returned, without a
  // newly built mesh.
  gear.Build(sides, innerRadius, rootRadius, rootAngleShiftMultiplier, outerRadius, outerAngleShiftMultiplier,
             tipRadius, tipAngleShiftMultiplier, teethSlant, std::move(meshMatt));
  if (attachRigidbody) object.AddComponent<vt::Rigidbody2D>();
  return gear;
}

Gear& Gear::AddGear(vt::Scene& scene, vt::Vec3 position, const Gear& structure,
                    std::shared_ptr<vt::Material> meshMatt, bool attachRigidbody) {
  // Takes over the numbers only: the source's material is not read, and a null meshMatt ends in a
  // new flat one.
  const GearStructure g = structure.GetStructure();
  return AddGear(scene, position, g.sides, g.innerRadius, g.rootRadius, g.rootAngleShiftMultiplier, g.outerRadius,
                 g.outerAngleShiftMultiplier, g.tipRadius, g.tipAngleShiftMultiplier, g.teethSlant,
                 std::move(meshMatt), attachRigidbody);
}

void Gear::Build(int32_t sides_, float innerRadius_, float rootRadius_, float rootAngleShiftMultiplier_,
                 float outerRadius_, float outerAngleShiftMultiplier_, float tipRadius_,
                 float tipAngleShiftMultiplier_, float teethSlant_, std::shared_ptr<vt::Material> meshMatt) {
  StoreParameters(MakeStructure(sides_, innerRadius_, rootRadius_, rootAngleShiftMultiplier_, outerRadius_,
                                outerAngleShiftMultiplier_, tipRadius_, tipAngleShiftMultiplier_, teethSlant_));
  BuildMesh(std::move(meshMatt));
}

void Gear::Build(const GearStructure& structure, std::shared_ptr<vt::Material> meshMatt) {
  StoreParameters(structure);
  BuildMesh(std::move(meshMatt));
}

// Keeps the renderer's current material. The mesh is made flat again, so a gear turned solid by
// ConvertTo3D loses its thickness.
void Gear::Rebuild() { BuildMesh(c_mr ? c_mr->material : nullptr); }

int32_t Gear::RemoveAllJoints() {
  int32_t count = 0;
  // 2D and 3D joints are separate types, hence two passes; the returned count covers both.
  for (vt::Joint* j : gameObject().GetComponents<vt::Joint>()) {
    scene().DestroyImmediate(*j);
    ++count;
  }
  for (vt::Joint2D* j : gameObject().GetComponents<vt::Joint2D>()) {
    scene().DestroyImmediate(*j);
    ++count;
  }
  return count;
}

void Gear::ConvertTo3D(float thickness) {
  if (!c_mf || !c_mf->sharedMesh) return;
  // Converting a copy leaves the flat mesh held by the gear, and any other user of the filter's
  // mesh, unchanged. The 2D collider is not touched either.
  auto copy = std::make_shared<vt::Mesh>(*c_mf->sharedMesh);
  Gear3DConversion::Convert(*copy, sides, thickness);
  c_mf->sharedMesh = copy;
  if (c_mr) c_mr->material = DefaultMaterialProvider::GetDefaultMaterial3D(true);
}

// ---- build steps ----

bool Gear::ValidateMesh() {
  if (sides <= 1) {
    vt::Log::Warning("GearMesh::BuildGear: sides count can't be less than two!");
    return false;
  }
  if (rootRadius == 0.0f) {
    vt::Log::Warning("GearMesh::BuildGear: rootRadius can't be equal to zero!");
    return false;
  }
  if (outerRadius == 0.0f || tipRadius == 0.0f) {
    vt::Log::Warning("GearMesh::BuildGear: outerRadius can't be equal to zero!");
    return false;
  }
  // Signs are dropped in the fields themselves, so a radius of -2 is stored as 2. An innerRadius
  // of 0 passes and puts the whole inner ring on the centre.
  innerRadius = std::fabs(innerRadius);
  rootRadius = std::fabs(rootRadius);
  outerRadius = std::fabs(outerRadius);
  tipRadius = std::fabs(tipRadius);
  return true;
}

void Gear::BuildMesh(std::shared_ptr<vt::Material> meshMatt) {
  // A rejected gear returns before anything is replaced: an earlier mesh, material and collider
  // stay, though the fields already hold the new parameters.
  if (!IgnoreValidation && !ValidateMesh()) {
    vt::Log::Error("Gear::BuildMesh: " + gameObject().name() + " generation failed");
    return;
  }
  // Passing true asks for a new material, so recolouring this gear does not affect others drawn
  // with the default.
  if (!meshMatt) meshMatt = DefaultMaterialProvider::GetDefaultMaterial(true);
  mesh = std::make_shared<vt::Mesh>();
  // Has to come before c_mr is used; likewise the points must be computed before the filter and
  // collider updates read them.
  GetOrAddComponents();
  c_mr->material = std::move(meshMatt);
  BuildMeshComponents();
  UpdateMeshFilter();
  UpdateCollider();
}

void Gear::GetOrAddComponents() {
  C_EC2D = &GearHelper::GetOrAddComponent<vt::PolygonCollider2D>(gameObject());
  c_mr = &GearHelper::GetOrAddComponent<vt::MeshRenderer>(gameObject());
  c_mf = &GearHelper::GetOrAddComponent<vt::MeshFilter>(gameObject());
}

void Gear::BuildMeshComponents() {
  // Fewer than one tooth would divide by zero; only IgnoreValidation lets such a gear through,
  // and it then has no points.
  if (sides < 1) {
    vertices.clear();
    triangles.clear();
    uvs.clear();
    return;
  }
  // With 8 sides the step is pi / 8, giving 64 vertices and 192 triangle indices.
  vertices = detail::GearRingVertices(Parameters(), vt::kPi / static_cast<float>(sides));
  triangles = detail::GearTriangles(sides);
  uvs = GearHelper::UVUnwrap(vertices);
}

void Gear::UpdateMeshFilter() {
  mesh->Clear();
  // Copied rather than moved, because UpdateCollider still reads vertices afterwards.
  mesh->vertices = vertices;
  mesh->triangles = triangles;
  mesh->uv = uvs;
  mesh->normals = GearHelper::AddGearNormals(static_cast<int>(vertices.size()));
  c_mf->sharedMesh = mesh;
}

// Traces the flat points as one path, 66 points for 8 teeth; with fewer than one side the path is
// empty.
void Gear::UpdateCollider() { C_EC2D->SetPath(detail::GearOutlinePath(vertices, sides)); }

// ---- physics material ----

void Gear::SetPhysicsMaterialProperties(float bounciness, float friction) {
  vt::Collider2D* collider = GetComponent<vt::Collider2D>();
  if (collider == nullptr) return;
  if (!collider->sharedMaterial) {
    collider->sharedMaterial = vt::PhysicsMaterial2D::Make(gameObject().name() + "_PhysicsMaterial2d", 0.4f, 0.0f);
  }
  // Writes into the material object itself, so every collider sharing it changes too.
  collider->sharedMaterial->bounciness = bounciness;
  collider->sharedMaterial->friction = friction;
}

void Gear::SetPhysicsMaterial(std::shared_ptr<vt::PhysicsMaterial2D> material) {
  if (vt::Collider2D* collider = GetComponent<vt::Collider2D>()) collider->sharedMaterial = std::move(material);
}

// ---- looks ----

void Gear::SetRandomColor() {
  vt::Random& random = scene().random();
  // Separate statements fix the order of the draws; as call arguments their order would be
  // unspecified, and the same random sequence could give another colour.
  const float h = random.Value();
  const float s = random.Value();
  const float v = random.Value();
  SetColor(FromHsv(h, s, v));
}

void Gear::SetColor(vt::Color color) {
  if (c_mr) c_mr->OwnMaterial().color = color;
}

void Gear::SetMaterial(std::shared_ptr<vt::Material> material) {
  if (c_mr) c_mr->material = std::move(material);
}

void Gear::SetTexture(const vt::Sprite& texture) {
  if (c_mr) c_mr->OwnMaterial().mainTexture = texture;
}

void Gear::SetMaterial(std::shared_ptr<vt::Material> material, const vt::Sprite& texture) {
  // The material goes first: the texture is set on the renderer's current material and would be
  // lost with the old one.
  SetMaterial(std::move(material));
  SetTexture(texture);
}

// ---- joints ----

vt::Vec2 Gear::LocalAnchor(vt::Vec2 worldPosition) const {
  // Uses the gear's own z so that depth adds no offset. For an unrotated, unscaled gear at (3, 1),
  // the world point (4, 1) becomes (1, 0).
  return transform().InverseTransformPoint({worldPosition.x, worldPosition.y, transform().position().z}).xy();
}

vt::HingeJoint2D& Gear::AddHingeJoint2D() {
  // An existing hinge is reused: its anchor moves back to the centre, while its motor and
  // connected body stay as they were.
  vt::HingeJoint2D& hinge = GearHelper::GetOrAddComponent<vt::HingeJoint2D>(gameObject());
  hinge.anchor = {0.0f, 0.0f};
  return hinge;
}

vt::HingeJoint2D& Gear::AddHingeJoint2D(vt::Vec2 position) {
  vt::HingeJoint2D& hinge = GearHelper::GetOrAddComponent<vt::HingeJoint2D>(gameObject());
  hinge.anchor = LocalAnchor(position);
  return hinge;
}

vt::HingeJoint2D& Gear::AddHingeJoint2D(vt::JointMotor2D C_JM2D) {
  vt::HingeJoint2D& hinge = AddHingeJoint2D();
  hinge.motor = C_JM2D;
  hinge.useMotor = true;
  return hinge;
}

vt::HingeJoint2D& Gear::AddHingeJoint2D(vt::JointMotor2D C_JM2D, vt::Vec2 position) {
  vt::HingeJoint2D& hinge = AddHingeJoint2D(position);
  hinge.motor = C_JM2D;
  hinge.useMotor = true;
  return hinge;
}

vt::HingeJoint2D& Gear::AddHingeJoint2D(vt::JointMotor2D C_JM2D, vt::Rigidbody2D* connectedBody) {
  vt::HingeJoint2D& hinge = AddHingeJoint2D(C_JM2D);
  hinge.connectedBody = connectedBody;
  return hinge;
}

vt::HingeJoint2D& Gear::AddHingeJoint2D(vt::JointMotor2D C_JM2D, vt::Rigidbody2D* connectedBody, vt::Vec2 position) {
  vt::HingeJoint2D& hinge = AddHingeJoint2D(C_JM2D, position);
  hinge.connectedBody = connectedBody;
  return hinge;
}

vt::FixedJoint2D& Gear::AddFixedJoint2D() {
  // A hinge already on the gear is not removed; call RemoveAllJoints first to replace it.
  vt::FixedJoint2D& fixed = GearHelper::GetOrAddComponent<vt::FixedJoint2D>(gameObject());
  fixed.anchor = {0.0f, 0.0f};
  return fixed;
}

bool Gear::SetMotorEnabled(bool on) {
  vt::HingeJoint2D* hinge = GetComponent<vt::HingeJoint2D>();
  if (hinge == nullptr) return false;
  // Only the flag changes, so the motor settings made earlier apply again when it is switched back
  // on.
  hinge->useMotor = on;
  return true;
}

}  // namespace vantrel
