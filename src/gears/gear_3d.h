// Gear3D: a solid gear (the flat gear of Gear made `thickness` thick by Gear3DConversion) that
// lives in the 3D physics: its joints are 3D hinges and fixed joints, and making one removes the
// gear's 2D joint, collider and body first.
#pragma once

#include <cstdint>
#include <vector>

#include "gears/gear_base.h"
#include "platform/physics3d/joint.h"

namespace vt {
class Mesh;
class Rigidbody;
}  // namespace vt

namespace vantrel {

class Gear3D : public GearBase {
 public:
  // Stores the flat mesh lists, the thickness and the parameters, then gets or adds the
  // renderer, the mesh holder and the 2D collider. Builds nothing.
  void Init(const GearStructure& structure, std::vector<vt::Vec3> vertices, std::vector<int> triangles,
            std::vector<vt::Vec2> uvs, float thickness);
  // Shows a copy of `sourceMesh`.
  void CopyMeshFrom(const vt::Mesh& sourceMesh);
  // Rebuilds the shown mesh from the stored flat lists as a solid, with a fresh lit material.
  void Rebuild() override;
  // Destroys every 3D joint of the object at once; returns how many.
  int32_t RemoveAllJoints() override;
  GearStructure3D GetStructure() const;
  // Destroys the first 2D joint, 2D collider and 2D rigid body of the object at once.
  void Remove2DComponents();

  // ---- joints: the object's one 3D hinge (added when missing); each removes the 2D parts ----
  vt::HingeJoint& AddHingeJoint();
  vt::HingeJoint& AddHingeJoint(vt::Vec3 position, vt::Vec3 axis);
  vt::HingeJoint& AddHingeJoint(vt::JointMotor C_JM);
  vt::HingeJoint& AddHingeJoint(vt::JointMotor C_JM, vt::Vec3 position, vt::Vec3 axis);
  vt::HingeJoint& AddHingeJoint(vt::JointMotor C_JM, vt::Rigidbody* connectedBody);
  vt::HingeJoint& AddHingeJoint(vt::JointMotor C_JM, vt::Rigidbody* connectedBody, vt::Vec3 position, vt::Vec3 axis);
  vt::FixedJoint& AddFixedJoint();

  float thickness = 0.0f;  // local units between the front and the back face, >= 0

 protected:
  friend void RegisterGearsTypes(vt::TypeRegistry& registry);
  std::vector<vt::Vec3> originalVertices;  // the flat mesh, 8n vertices
  std::vector<int> originalTriangles;
  std::vector<vt::Vec2> originalUVs;

 private:
  vt::HingeJoint& Hinge(vt::Vec3 anchor, vt::Vec3 axis);
};

}  // namespace vantrel
