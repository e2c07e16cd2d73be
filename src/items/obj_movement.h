// ObjMovement: a patrolling obstacle. From its first frame it moves back and forth for ever
// along world x or y, between its start position and `range` units from it, at 0.5 units per
// second, optionally mirroring itself at each turn; it stops where it is once the level is
// decided.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vantrel {

class ObjMovement : public vt::Component {
 public:
  enum class MoveType {
    Horizontal = 0,
    Vertical = 1,
  };

  // Seconds per world unit of a leg (a speed of 0.5 units per second).
  static constexpr float kSecondsPerUnit = 2.0f;

  // ---- template fields ----
  MoveType type = MoveType::Horizontal;  // axis of the movement
  float range = 0.0f;                    // signed distance of the far end from the start, world units
  bool changeDirection = false;          // mirror the object at each turn

  // ---- runtime state ----
  vt::Vec3 rootPosition{};  // world position at the first frame

  void Start() override;

 private:
  void Move(MoveType t);
  void Flip();
};

}  // namespace vantrel
