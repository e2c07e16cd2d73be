// ItemLevel50: one of level 50's rolling items, only one of which is the right one. Once its
// roller has finished (`itemRoll.doneRoll`) its 2D body turns dynamic; reaching the target zone
// "BoxLevel50" (2D trigger) hides it and wins when `isItemWin`, or loses with `poseLose`.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vt {
class Collider2D;
class Rigidbody2D;
}  // namespace vt

namespace vantrel {

class ItemRoll;
class Pose;

class ItemLevel50 : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<Pose> poseLose;
  bool isItemWin = false;        // this item is the winning one
  vt::Ref<ItemRoll> itemRoll;    // the roller waited for (required)
  vt::Ref<vt::Rigidbody2D> rb;   // held until the roll is done (required)

  void Start() override;
  void OnTriggerEnter2D(vt::Collider2D& other) override;

 private:
  vt::Routine Run();
};

}  // namespace vantrel
