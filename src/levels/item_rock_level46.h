// ItemRockLevel46: a rock hanging in level 46 that a press drops; its 2D trigger contacts decide:
// "BoxLose" loses with `poseLose`, "BoxWin" wins.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
class Collider2D;
struct Collision2D;
}  // namespace vt

namespace vantrel {

class Pose;

class ItemRockLevel46 : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<Pose> poseLose;   // lost in a "BoxLose" zone

  // A press on the object drops it into the level (once: a loose object ignores presses).
  void OnMouseDown() override;
  void OnTriggerEnter2D(vt::Collider2D& other) override;
};

}  // namespace vantrel
