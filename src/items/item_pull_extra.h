// ItemPullExtra: a pair of objects that breaks, and loses the level, as soon as a pull rope
// is laid around something (two or more saved rope pieces).
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vt {
class GameObject;
}

namespace vantrel {

class Pose;

class ItemPullExtra : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<Pose> poseLose;
  vt::Ref<vt::GameObject> objBe;         // this object intact
  vt::Ref<vt::GameObject> objAfter;      // this object broken
  vt::Ref<vt::GameObject> partnerBe;     // the partner intact
  vt::Ref<vt::GameObject> partnerAfter;  // the partner broken

  void Start() override;

 private:
  vt::Routine CheckPullLose();
};

}  // namespace vantrel
