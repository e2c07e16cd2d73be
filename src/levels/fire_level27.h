// FireLevel27: level 27, where a wrong rope loses after a moment. Half a second after the rope
// check a rope that is not the level's winning pair loses with `poseLose2`, even while the body
// is still falling. Its 2D trigger zones: "BoxWin" hides the body and wins, "BoxLose" hides it
// and loses with `poseLose`.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vt {
class Collider2D;
}

namespace vantrel {

class Pose;

class FireLevel27 : public vt::Component {
 public:
  static constexpr float kDelaySeconds = 0.5f;  // after the rope check

  // ---- template fields ----
  vt::Ref<Pose> poseLose;   // burnt in a "BoxLose" zone
  vt::Ref<Pose> poseLose2;  // the wrong rope

  void Start() override;
  void OnTriggerEnter2D(vt::Collider2D& other) override;

 private:
  vt::Routine Run();
};

}  // namespace vantrel
