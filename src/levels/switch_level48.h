// SwitchLevel48: level 48, where the free end of the rope is frozen shortly after the rope check
// (0.151 s, just after the rope controller releases that end at 0.15 s). Anchored by its front
// end, the back end's 3D body turns kinematic and its collider a trigger while the front end's
// collider turns solid; anchored by its back end, the same with the ends swapped. "BoxWin" (2D
// trigger) wins.
#pragma once

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace vt {
class Collider2D;
class GameObject;
}  // namespace vt

namespace vantrel {

class SwitchLevel48 : public vt::Component {
 public:
  static constexpr float kDelaySeconds = 0.151f;  // after the rope check

  void Start() override;
  void OnTriggerEnter2D(vt::Collider2D& other) override;

 private:
  vt::Routine Run();
  // Freezes `frozen` (kinematic body, trigger collider) and makes `held`'s collider solid.
  static void Freeze(vt::GameObject* frozen, vt::GameObject* held);
};

}  // namespace vantrel
