// MoveGear: the pointer side of a gear puzzle (one per level, on the level's root). A press on a
// gear tagged "GearMove" lifts it (0.8 above the pointer in 0.1 s), the held pointer carries it,
// and it snaps onto the first free place of `listPointCorrect` that it comes within
// `distanceMatch` of (the drag ends there); a release elsewhere leaves it where it is. The
// gear's motor, if the level gave it one, is off while it is carried and on once it is put down.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vt {
class Transform;
}

namespace vantrel {

class GearMoving;

class MoveGear : public vt::Component {
 public:
  // ---- template fields ----
  std::vector<vt::Ref<vt::Transform>> listPointCorrect;  // places where gears may be put
  float distanceMatch = 0.15f;                            // snapping distance, world units, >= 0

  // ---- runtime state ----
  bool isMousePressed = false;   // a gear is lifted and follows the pointer
  vt::Vec2 mousePos{};           // pointer in world space, updated every frame
  vt::Ref<GearMoving> gearMoving;  // the gear being carried (or lifted)
  std::vector<vt::Ref<vt::Transform>> listPointHasGear;  // places filled by a drop

  void Start() override;
  void Update() override;

 private:
  GearMoving* OnClickGear(vt::Vec2 mousePos) const;
  void CheckListPointCorrect();
  bool Match(vt::Vec2 v1, vt::Vec2 v2) const;
  static bool Correct(vt::Vec2 v1, vt::Vec2 v2);
  bool HasGear(const vt::Transform& place) const;
};

}  // namespace vantrel
