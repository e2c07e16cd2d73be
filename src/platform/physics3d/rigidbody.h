// Rigidbody: puts its object (and the solid 3D colliders on it and below it that have no body of
// their own) into the 3D physics world as one body. Dynamic bodies are moved by the simulation
// and write their pose to the transform after each step; kinematic bodies follow their
// transform, reaching each new pose in one step by a velocity so contacts and joints respond.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vt {

namespace detail {
struct BodyRec3D;
class World3D;
}  // namespace detail

// Axis locks, combinable with | (the usual engine values, so template numbers carry over).
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
// True when every lock of `flags` is set in `value`.
constexpr bool HasConstraints(RigidbodyConstraints value, RigidbodyConstraints flags) {
  return (value & flags) == flags;
}

// How AddForce and friends act (the usual engine values).
enum class ForceMode {
  Force = 0,           // newtons, spread over the next step (mass matters)
  Impulse = 1,         // newton-seconds, a velocity change at once (mass matters)
  VelocityChange = 2,  // units per second, at once (mass ignored)
  Acceleration = 5,    // units per second squared over the next step (mass ignored)
};

enum class CollisionDetectionMode {
  Discrete = 0,    // contacts found at step poses only
  Continuous = 1,  // fast bodies are swept so they cannot pass through thin colliders
};

class Rigidbody : public Component {
 public:
  // ---- template fields (read at every physics step; changes apply then) ----
  float mass = 1.0f;          // kg, > 0
  bool isKinematic = false;   // true: follows its transform, pushes dynamic bodies, feels nothing
  bool useGravity = true;     // the world's gravity acts on the body
  float drag = 0.0f;          // linear damping, 1/s, >= 0
  float angularDrag = 0.05f;  // angular damping, 1/s, >= 0
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Continuous;

  Rigidbody();
  ~Rigidbody() override;

  bool freezeRotation() const { return HasConstraints(constraints, RigidbodyConstraints::FreezeRotation); }
  // True while the body is in the physics world (its object active, the component enabled).
  bool isInWorld() const { return rec_ != nullptr; }
  // Dynamic: in the world and not kinematic.
  bool isDynamic() const { return rec_ != nullptr && !isKinematic; }

  // ---- runtime state ----
  // Linear velocity, units per second. Setting it acts on dynamic bodies; a kinematic body's
  // velocity is the one that carries it to its transform and cannot be set.
  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  // Angular velocity in world space, radians per second.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 w);
  // Velocity of a world point moving with the body, units per second.
  Vec3 GetPointVelocity(Vec3 worldPoint) const;

  // The body's pose (its object's world position and rotation; the centre of mass is the
  // object's origin).
  Vec3 position() const;
  Quat rotation() const;
  // Places the body and its transform at once. Dynamic bodies keep their velocity; a kinematic
  // body moved this way reaches the pose during the next step, by velocity.
  void SetPose(Vec3 position, Quat rotation);
  // Same as setting the transform: the body gets there during the next step.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  // Force (N), impulse (N*s) or a velocity change through the centre of mass, or at a world
  // point (which also turns the body). Dynamic bodies only; ignored while not in the world.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  // Torque in N*m (or angular impulse in N*m*s) about a world axis.
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  // For engine solvers (the rope): the velocity change of an impulse through the centre of
  // mass and the angular velocity change (rad/s, world) of an angular impulse, with the axis
  // locks applied. Zero for bodies that are not dynamic.
  Vec3 ApplyInverseMass(Vec3 impulse) const;
  Vec3 ApplyInverseInertia(Vec3 angularImpulse) const;

  // ---- lifecycle ----
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::World3D;
  detail::BodyRec3D* rec_ = nullptr;  // owned by the world while the body is in it
  Vec3 pendingVelocity_{};            // used when the body enters the world
  Vec3 pendingAngularVelocity_{};
};

}  // namespace vt
