// Collision2D: what a 2D collision start tells each of the two objects involved. Handed to
// OnCollisionEnter2D; handles inside read as empty once their targets are destroyed.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace vt {

struct ContactPoint2D {
  Vec2 point;               // world position of the contact
  Vec2 normal;              // unit, pointing from the other collider towards the receiving one
  float separation = 0.0f;  // world units; negative when the shapes overlap
};

struct Collision2D {
  Ref<Collider2D> collider;         // the other collider
  Ref<Collider2D> otherCollider;    // the receiving side's own collider
  Ref<Rigidbody2D> rigidbody;       // the other collider's rigid body; empty when it has none
  Ref<Rigidbody2D> otherRigidbody;  // the receiving side's rigid body; empty when it has none
  std::vector<ContactPoint2D> contacts;
  // Velocity of the other side minus the receiving side's, at the first contact point, when the
  // contact started (units per second).
  Vec2 relativeVelocity;

  // The other collider's object, or null once it is gone.
  GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
};

}  // namespace vt
