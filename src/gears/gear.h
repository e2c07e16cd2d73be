// Gear: the flat, toothed gear of the gear levels. Builds from its nine parameters a triangle
// mesh with texture coordinates (shown by the MeshFilter / MeshRenderer on its object) and a
// PolygonCollider2D with the same outline, and offers the hinge, fixed-joint, material and
// colour operations the design tools and level scripts use. A level switches a gear off through
// its hinge joint's motor (SetMotorEnabled).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gears/gear_base.h"
#include "platform/physics2d/joint2d.h"
#include "platform/physics2d/physics_material2d.h"
#include "platform/render/sprite.h"

namespace vt {
class Material;
class Rigidbody2D;
class Scene;
}  // namespace vt

namespace vantrel {

class Gear : public GearBase {
 public:
  // A new object ("GameObject") at `position` with a gear built from the parameters (and a
  // default Rigidbody2D when asked). Returned also when validation failed (it then has no mesh).
  static Gear& AddGear(vt::Scene& scene, vt::Vec3 position, int32_t sides, float innerRadius, float rootRadius,
                       float rootAngleShiftMultiplier, float outerRadius, float outerAngleShiftMultiplier,
                       float tipRadius, float tipAngleShiftMultiplier, float teethSlant,
                       std::shared_ptr<vt::Material> meshMatt, bool attachRigidbody);
  // The same with the parameters of `structure`.
  static Gear& AddGear(vt::Scene& scene, vt::Vec3 position, const Gear& structure,
                       std::shared_ptr<vt::Material> meshMatt, bool attachRigidbody);

  void Build(int32_t sides, float innerRadius, float rootRadius, float rootAngleShiftMultiplier, float outerRadius,
             float outerAngleShiftMultiplier, float tipRadius, float tipAngleShiftMultiplier, float teethSlant,
             std::shared_ptr<vt::Material> meshMatt);
  void Build(const GearStructure& structure, std::shared_ptr<vt::Material> meshMatt);
  void Rebuild() override;
  int32_t RemoveAllJoints() override;
  GearStructure GetStructure() const { return Parameters(); }
  // Turns the shown mesh into a solid `thickness` thick (lit material); the collider stays flat.
  void ConvertTo3D(float thickness);

  // ---- physics material ----
  // Sets bounciness and friction on the first 2D collider's material, creating one named
  // "<object>_PhysicsMaterial2d" when it has none. Note the order: bounciness first.
  void SetPhysicsMaterialProperties(float bounciness, float friction);
  void SetPhysicsMaterial(std::shared_ptr<vt::PhysicsMaterial2D> material);

  // ---- looks ----
  void SetRandomColor();
  void SetColor(vt::Color color);
  void SetMaterial(std::shared_ptr<vt::Material> material);
  void SetTexture(const vt::Sprite& texture);
  void SetMaterial(std::shared_ptr<vt::Material> material, const vt::Sprite& texture);

  // ---- joints: the object's one hinge (added when missing), reconfigured by each call ----
  vt::HingeJoint2D& AddHingeJoint2D();
  vt::HingeJoint2D& AddHingeJoint2D(vt::Vec2 position);
  vt::HingeJoint2D& AddHingeJoint2D(vt::JointMotor2D C_JM2D);
  vt::HingeJoint2D& AddHingeJoint2D(vt::JointMotor2D C_JM2D, vt::Vec2 position);
  vt::HingeJoint2D& AddHingeJoint2D(vt::JointMotor2D C_JM2D, vt::Rigidbody2D* connectedBody);
  vt::HingeJoint2D& AddHingeJoint2D(vt::JointMotor2D C_JM2D, vt::Rigidbody2D* connectedBody, vt::Vec2 position);
  vt::FixedJoint2D& AddFixedJoint2D();
  // Switches the hinge motor on or off (level scripts stop gears this way); false when the gear
  // has no hinge joint.
  bool SetMotorEnabled(bool on);

 protected:
  bool ValidateMesh();
  void BuildMeshComponents();

 private:
  void BuildMesh(std::shared_ptr<vt::Material> meshMatt);
  void GetOrAddComponents();
  void UpdateMeshFilter();
  void UpdateCollider();
  vt::Vec2 LocalAnchor(vt::Vec2 worldPosition) const;
};

}  // namespace vantrel
