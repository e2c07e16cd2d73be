// SpiderLevel51: the spider of level 51, hanging until a press drops it; what it collides with
// decides: "BoxLose" loses with `poseLose`, "BoxLose2" with `poseLose2`, "BoxWin" wins.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
class Collider2D;
struct Collision2D;
}  // namespace vt

namespace vantrel {

class Pose;

class SpiderLevel51 : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<Pose> poseLose;   // lost in a "BoxLose" zone
  vt::Ref<Pose> poseLose2;  // lost in a "BoxLose2" zone

  // A press on the object drops it into the level (once: a loose object ignores presses).
  void OnMouseDown() override;
  void OnCollisionEnter2D(const vt::Collision2D& collision) override;
};

}  // namespace vantrel
