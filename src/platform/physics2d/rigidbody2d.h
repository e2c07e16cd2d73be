// Rigidbody2D: puts its object (and the 2D colliders on it and below it) into the 2D physics
// world as one body. Dynamic bodies are moved by the simulation and write their pose to the
// transform after each step; static and kinematic bodies follow their transform.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vt {

namespace detail {
struct BodyRec;
class World2D;
}  // namespace detail

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// Axis locks, combinable as flags.
enum RigidbodyConstraints2D : uint32_t {
  kConstraintsNone = 0,
  kFreezePositionX = 1u << 0,
  kFreezePositionY = 1u << 1,
  kFreezeRotation = 1u << 2,
  kFreezePosition = kFreezePositionX | kFreezePositionY,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

enum class ForceMode2D { Force = 0, Impulse = 1 };

enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };

class Rigidbody2D : public Component {
 public:
  // ---- template fields (read at every physics step; changes apply then) ----
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float gravityScale = 1.0f;   // multiplier of the world's gravity; any finite value
  float mass = 1.0f;           // kg, > 0; the body's mass unless useAutoMass
  bool useAutoMass = false;    // true: mass from the colliders' areas times their density
  float linearDrag = 0.0f;     // linear damping, 1/s, >= 0
  float angularDrag = 0.05f;   // angular damping, 1/s, >= 0
  uint32_t constraints = kConstraintsNone;  // RigidbodyConstraints2D flags
  bool simulated = true;       // false: the body and its colliders leave the simulation
  CollisionDetectionMode2D collisionDetectionMode = CollisionDetectionMode2D::Discrete;

  Rigidbody2D();
  ~Rigidbody2D() override;

  bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
  // Kinematic when true, dynamic when false.
  void SetKinematic(bool kinematic) { bodyType = kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic; }
  bool freezeRotation() const { return (constraints & kFreezeRotation) != 0; }

  // ---- runtime state ----
  // Linear velocity, units per second. Set on an inactive body, it is used when the body
  // enters the world. On a kinematic body a set velocity moves it (the transform follows).
  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  // Angular velocity, degrees per second, counter-clockwise positive.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  // The body's pose in the world (its transform's x, y and z-rotation in degrees).
  Vec2 position() const;
  float rotation() const;
  // The mass the simulation uses (kg); 0 for static and kinematic bodies.
  float resolvedMass() const;
  bool IsAwake() const;
  void WakeUp();

  // Force in newtons (applied during the next step) or impulse in N*s (a velocity change at
  // once), through the centre of mass. Dynamic bodies only; ignored while not in the world.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  // Torque in N*m (or angular impulse in N*m*s), counter-clockwise positive.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // Moves the body to the pose during the next step: kinematic bodies get the velocity that
  // reaches it (contacts and joints respond), others are placed there. The transform follows.
  void MovePosition(Vec2 position);
  void MoveRotation(float degrees);

  // ---- lifecycle ----
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::World2D;
  detail::BodyRec* rec_ = nullptr;  // owned by the world while this body is in it
  Vec2 pendingVelocity_{};          // velocity to start with when the body enters the world
  float pendingAngularVelocity_ = 0.0f;
};

}  // namespace vt
