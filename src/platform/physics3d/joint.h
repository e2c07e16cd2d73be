// 3D joints between a Rigidbody on the joint's object and a connected body (or the world when
// none is set): HingeJoint (one rotation axis, optional motor and limits) and FixedJoint (no
// relative motion). The joint is built when both bodies are in the world and rebuilt when its
// fields change; anchors are taken at that moment, so set them before the next step.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vt {

class Rigidbody;

namespace detail {
struct JointRec3D;
class World3D;
}  // namespace detail

struct JointMotor {
  float targetVelocity = 0.0f;  // degrees per second about the axis (right-hand rule)
  float force = 0.0f;           // maximum torque, N*m, >= 0
  bool freeSpin = false;        // true: the motor only speeds up, never brakes
  constexpr bool operator==(const JointMotor&) const = default;
};

struct JointLimits {
  float min = 0.0f;  // degrees, -180..180
  float max = 0.0f;  // degrees, min..180
  constexpr bool operator==(const JointLimits&) const = default;
};

class Joint : public Component {
 public:
  // ---- template fields (read at every physics step; changes rebuild the joint) ----
  Ref<Rigidbody> connectedBody;      // empty: the joint holds its body to a fixed world point
  Vec3 anchor{};                     // joint point in this object's local space
  Vec3 axis{1.0f, 0.0f, 0.0f};       // hinge axis in this object's local space
  bool autoConfigureConnectedAnchor = true;  // true: connectedAnchor is worked out at build
  Vec3 connectedAnchor{};            // joint point in the connected body's local space (world
                                     // space without one); written when auto-configured
  bool enableCollision = false;      // the two bodies collide with each other

  ~Joint() override;

  // True while the joint acts in the world.
  bool isBuilt() const;

  // ---- lifecycle ----
  void OnEnable() override;
  void OnDisable() override;

 protected:
  detail::JointRec3D* rec_ = nullptr;  // owned by the world while the joint is in it

 private:
  friend class detail::World3D;
};

class HingeJoint : public Joint {
 public:
  bool useMotor = false;
  JointMotor motor;
  bool useLimits = false;
  JointLimits limits;

  // Current angle about the axis, degrees (0 at build), and its rate in degrees per second.
  float angle() const;
  float velocity() const;
};

class FixedJoint : public Joint {};

}  // namespace vt
