/*
 * Keeps a gear's flat mesh lists as the source of its solid mesh, and moves the gear from 2D to 3D
 * physics when a joint is made. Rebuild needs the flat lists, sides and thickness that Init
 * stores, and hands a copy of them to Gear3DConversion. Since the stored lists stay flat, Rebuild
 * can run again after a change of thickness without thickening a solid twice. The hinge overloads
 * end in Hinge, which, like AddFixedJoint, clears the 2D parts before it adds a 3D joint.
 */
#include "gears/gear_3d.h"

#include <memory>

#include "gears/default_material_provider.h"
#include "gears/gear_3d_conversion.h"
#include "gears/gear_helper.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/joint2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

namespace vantrel {

namespace {

// The gear lies flat in its local xy plane, so a hinge about z turns it in that plane.
constexpr vt::Vec3 kForward{0.0f, 0.0f, 1.0f};

}  // namespace

// The lists land in the original fields, not in those that Vertices() and Triangles() return;
// Rebuild fills the latter.
void Gear3D::Init(const GearStructure& structure, std::vector<vt::Vec3> vertices_, std::vector<int> triangles_,
                  std::vector<vt::Vec2> uvs_, float thickness_) {
  originalVertices = std::move(vertices_);
  originalTriangles = std::move(triangles_);
  originalUVs = std::move(uvs_);
  thickness = thickness_;
  StoreParameters(structure);
  c_mr = &GearHelper::GetOrAddComponent<vt::MeshRenderer>(gameObject());
  c_mf = &GearHelper::GetOrAddComponent<vt::MeshFilter>(gameObject());
  C_EC2D = &GearHelper::GetOrAddComponent<vt::PolygonCollider2D>(gameObject());
}

// Only the mesh and the filter change. The stored flat lists stay, so a later Rebuild shows the
// stored design again, not this copy.
void Gear3D::CopyMeshFrom(const vt::Mesh& sourceMesh) {
  if (!c_mf) c_mf = &GearHelper::GetOrAddComponent<vt::MeshFilter>(gameObject());
  mesh = std::make_shared<vt::Mesh>(sourceMesh);
  c_mf->sharedMesh = mesh;
}

void Gear3D::Rebuild() {
  if (!c_mf) c_mf = &GearHelper::GetOrAddComponent<vt::MeshFilter>(gameObject());
  if (!c_mr) c_mr = &GearHelper::GetOrAddComponent<vt::MeshRenderer>(gameObject());
  // A fresh mesh rather than the shown one cleared: another object may share it.
  auto solid = std::make_shared<vt::Mesh>();
  solid->vertices = originalVertices;
  solid->triangles = originalTriangles;
  solid->uv = originalUVs;
  Gear3DConversion::Convert(*solid, sides, thickness);
  mesh = solid;
  // These lists now describe the solid: with 12 sides, 1152 vertices instead of the flat 96.
  vertices = solid->vertices;
  triangles = solid->triangles;
  // The conversion drops texture coordinates, so the list is emptied to match the mesh.
  uvs.clear();
  c_mf->sharedMesh = solid;
  c_mr->material = DefaultMaterialProvider::GetDefaultMaterial3D(true);
}

int32_t Gear3D::RemoveAllJoints() {
  int32_t count = 0;
  for (vt::Joint* j : gameObject().GetComponents<vt::Joint>()) {
    scene().DestroyImmediate(*j);
    ++count;
  }
  return count;
}

GearStructure3D Gear3D::GetStructure() const {
  const GearStructure g = Parameters();
  GearStructure3D s;
  s.innerRadius = g.innerRadius;
  s.rootRadius = g.rootRadius;
  s.rootAngleShiftMultiplier = g.rootAngleShiftMultiplier;
  s.outerRadius = g.outerRadius;
  s.outerAngleShiftMultiplier = g.outerAngleShiftMultiplier;
  s.tipRadius = g.tipRadius;
  s.tipAngleShiftMultiplier = g.tipAngleShiftMultiplier;
  s.sides = g.sides;
  s.teethSlant = g.teethSlant;
  s.thickness = thickness;
  return s;
}

void Gear3D::Remove2DComponents() {
  // Joint first: it refers to the body.
  if (vt::Joint2D* j = GetComponent<vt::Joint2D>()) scene().DestroyImmediate(*j);
  if (vt::Collider2D* c = GetComponent<vt::Collider2D>()) {
    // Compared before the collider is destroyed, so the stored reference is dropped only when it
    // is this very collider.
    if (c == C_EC2D.Get()) C_EC2D = nullptr;
    scene().DestroyImmediate(*c);
  }
  if (vt::Rigidbody2D* b = GetComponent<vt::Rigidbody2D>()) scene().DestroyImmediate(*b);
}

// The anchor is in local space. Only anchor and axis are written here, so a motor or connected
// body set by an earlier call stays on the reused hinge.
vt::HingeJoint& Gear3D::Hinge(vt::Vec3 anchor, vt::Vec3 axis) {
  Remove2DComponents();
  vt::HingeJoint& hinge = GearHelper::GetOrAddComponent<vt::HingeJoint>(gameObject());
  hinge.anchor = anchor;
  hinge.axis = axis;
  return hinge;
}

vt::HingeJoint& Gear3D::AddHingeJoint() { return Hinge({}, kForward); }

vt::HingeJoint& Gear3D::AddHingeJoint(vt::Vec3 position, vt::Vec3 axis) {
  // The position is given in world space and converted to a local anchor, while the axis is passed
  // on as it is.
  return Hinge(transform().InverseTransformPoint(position), axis);
}

vt::HingeJoint& Gear3D::AddHingeJoint(vt::JointMotor C_JM) {
  vt::HingeJoint& hinge = AddHingeJoint();
  hinge.motor = C_JM;
  hinge.useMotor = true;
  return hinge;
}

vt::HingeJoint& Gear3D::AddHingeJoint(vt::JointMotor C_JM, vt::Vec3 position, vt::Vec3 axis) {
  vt::HingeJoint& hinge = AddHingeJoint(position, axis);
  hinge.motor = C_JM;
  hinge.useMotor = true;
  return hinge;
}

vt::HingeJoint& Gear3D::AddHingeJoint(vt::JointMotor C_JM, vt::Rigidbody* connectedBody) {
  vt::HingeJoint& hinge = AddHingeJoint(C_JM);
  hinge.connectedBody = connectedBody;
  return hinge;
}

vt::HingeJoint& Gear3D::AddHingeJoint(vt::JointMotor C_JM, vt::Rigidbody* connectedBody, vt::Vec3 position,
                                      vt::Vec3 axis) {
  vt::HingeJoint& hinge = AddHingeJoint(C_JM, position, axis);
  hinge.connectedBody = connectedBody;
  return hinge;
}

vt::FixedJoint& Gear3D::AddFixedJoint() {
  Remove2DComponents();
  vt::FixedJoint& fixed = GearHelper::GetOrAddComponent<vt::FixedJoint>(gameObject());
  // Resets the anchor to the object's origin, also on a joint that was there before.
  fixed.anchor = {};
  return fixed;
}

}  // namespace vantrel
