// 2D joints between the Rigidbody2D on the joint's own object and a connected body (or a fixed
// point of the world when connectedBody is empty): hinge (with motor and limits), fixed (weld)
// and spring. A joint exists in the world while it is enabled on an active object and both
// bodies are in the world; it is built again when its bodies come back.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics2d/rigidbody2d.h"

namespace vt {

namespace detail {
struct JointRec;
class World2D;
}  // namespace detail

struct JointMotor2D {
  float motorSpeed = 0.0f;         // degrees per second, counter-clockwise positive (own body
                                   // relative to the connected one)
  float maxMotorTorque = 10000.0f; // N*m, >= 0
  bool operator==(const JointMotor2D&) const = default;
};

struct JointAngleLimits2D {
  float min = 0.0f;    // degrees, relative to the angle when the joint was made
  float max = 359.0f;  // degrees, >= min
  bool operator==(const JointAngleLimits2D&) const = default;
};

class Joint2D : public Component {
 public:
  // ---- template fields ----
  Ref<Rigidbody2D> connectedBody;  // empty: the joint holds on to a fixed point of the world
  bool enableCollision = false;    // whether the two joined bodies still collide
  // Anchor on the own body, in the object's local space (scaled like its children).
  Vec2 anchor{};
  // Anchor on the connected body in its object's local space, or a world point when
  // connectedBody is empty.
  Vec2 connectedAnchor{};
  // True: connectedAnchor is computed when the joint is made so both anchors start together; a
  // joint to the world then also moves its world point along when code places its body
  // elsewhere (a dragged or snapped body stays pinned where it was put).
  bool autoConfigureConnectedAnchor = true;

  ~Joint2D() override;

  // The Rigidbody2D on this object (null when there is none: the joint then does nothing).
  Rigidbody2D* attachedRigidbody() const;
  // True while the joint exists in the world.
  bool isBuilt() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  enum class Kind { Hinge, Fixed, Spring };
  explicit Joint2D(Kind kind) : kind_(kind) {}
  detail::JointRec* jointRec() const { return rec_; }

 private:
  friend class detail::World2D;
  Kind kind_;
  detail::JointRec* rec_ = nullptr;
};

class HingeJoint2D : public Joint2D {
 public:
  bool useMotor = false;
  JointMotor2D motor;
  bool useLimits = false;
  JointAngleLimits2D limits;

  HingeJoint2D() : Joint2D(Kind::Hinge) {}
  // Angle of the own body relative to the connected one since the joint was made (degrees) and
  // its rate (degrees per second); 0 while the joint is not built.
  float jointAngle() const;
  float jointSpeed() const;
};

// Welds the two bodies at their relative pose when the joint is made.
class FixedJoint2D : public Joint2D {
 public:
  float dampingRatio = 0.0f;  // 0..1, of the angular spring when frequency > 0
  float frequency = 0.0f;     // Hz, >= 0; 0 is rigid

  FixedJoint2D() : Joint2D(Kind::Fixed) {}
};

// Keeps the two anchors `distance` apart, as a spring (frequency > 0) or a rod (frequency 0).
class SpringJoint2D : public Joint2D {
 public:
  float distance = 1.0f;              // rest length, world units, >= 0
  bool autoConfigureDistance = true;  // true: the rest length is the distance when made
  float dampingRatio = 0.0f;          // 0 (none) .. 1 (critical)
  float frequency = 1.0f;             // Hz, >= 0; 0 is a rigid rod

  SpringJoint2D() : Joint2D(Kind::Spring) {}
};

}  // namespace vt
