// ItemBallLevel78: one ball fired by the ball machine of level 78 (3D). Its 3D trigger contacts
// decide while the level is open: "BoxWin" wins, "BoxLose" loses with `poseLose`, which the
// machine hands each ball it fires. Once the level has an outcome the ball ignores zones.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
class Collider;
}

namespace vantrel {

class Pose;

class ItemBallLevel78 : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<Pose> poseLose;  // set by the machine when it fires the ball

  void SetPoseLose(vt::Ref<Pose> p) { poseLose = p; }

  void OnTriggerEnter(vt::Collider& other) override;
};

}  // namespace vantrel
