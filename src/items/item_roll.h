// ItemRoll: the item of a level played with a roll rope — a rope between a fixed (Static) and a
// movable (Dynamic) point that holds the rolling body while gears drive it. Until the rope check
// it keeps a set of gear colliders switched off; after it, it locks the rope ends as the level
// asks and may make the end away from the anchor kinematic again. A "StopRoll" zone stops the
// gears and sets `doneRoll` (level scripts wait for it); "BoxWin" and "BoxLose" decide the
// level. Any other rope, or one between two points of the same type, loses 0.5 s after the check.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vt {
class Collider;
class Collider2D;
class GameObject;
class TypeRegistry;
}  // namespace vt

namespace vantrel {

class Gear;
class Pose;
void RegisterItemRollType(vt::TypeRegistry& registry);

class ItemRoll : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<Pose> poseLose;                       // lose picture for every loss of this item
  std::vector<vt::Ref<Gear>> listGear;          // stopped at "StopRoll" (hinge motor, 2D body)
  std::vector<vt::Ref<vt::Collider>> listCoreGear;  // off from the first frame until the check
  bool freezePosX = false;                      // lock x of the rope ends still in the rope
  bool freezePosY = false;                      // lock y of them (replaces the x lock)
  bool isKinematicLinkedPoint = false;          // the end away from the anchor turns kinematic again
  bool allowCheckCollider = true;               // false: "BoxWin" and "BoxLose" are ignored

  // ---- runtime state ----
  bool doneRoll = false;  // the item has reached a "StopRoll" zone

  void Start() override;
  void OnTriggerEnter2D(vt::Collider2D& other) override;

 protected:
  // The trigger handling, open to a level-specific subclass.
  virtual void HandleTrigger(vt::Collider2D& other);

 private:
  friend void RegisterItemRollType(vt::TypeRegistry& registry);
  vt::Ref<vt::GameObject> before;  // look before the outcome; may be empty
  vt::Ref<vt::GameObject> after;   // look after it; may be empty

  vt::Routine CheckLose();
  vt::Routine ShowCoreGear();
  vt::Routine CheckFreeze();
  vt::Routine CheckKinematic();
  void SwitchLooks();
};

}  // namespace vantrel
