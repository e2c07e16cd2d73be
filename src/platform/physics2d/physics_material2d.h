// PhysicsMaterial2D: the surface of 2D colliders. One value is shared by every collider that
// points at it; a change reaches all of them at the next physics step.
#pragma once

#include <memory>
#include <string>

namespace vt {

struct PhysicsMaterial2D {
  std::string name;
  float friction = 0.4f;    // Coulomb coefficient, >= 0; a pair uses sqrt(a * b)
  float bounciness = 0.0f;  // restitution, 0 (dead) .. 1 (elastic); a pair uses the larger

  static std::shared_ptr<PhysicsMaterial2D> Make(std::string name, float friction, float bounciness) {
    auto m = std::make_shared<PhysicsMaterial2D>();
    m->name = std::move(name);
    m->friction = friction;
    m->bounciness = bounciness;
    return m;
  }
};

}  // namespace vt
