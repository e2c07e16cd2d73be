// ItemLevel30: level 30, whose outcome is read when a mover stops: once `objMove` has finished
// its slide, the level is won when this body has met "BoxWin" (2D trigger) by then, and lost
// with `poseLose` otherwise.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vt {
class Collider2D;
}

namespace vantrel {

class ObjMoveRightLeft;
class Pose;

class ItemLevel30 : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<Pose> poseLose;
  vt::Ref<ObjMoveRightLeft> objMove;  // the mover waited for (required)

  // ---- runtime state ----
  bool triggerWin = false;  // this body has reached a win zone

  void Start() override;
  void OnTriggerEnter2D(vt::Collider2D& other) override;

 private:
  vt::Routine Run();
};

}  // namespace vantrel
