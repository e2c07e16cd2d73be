// ObjMoveRightLeft: once the rope has been laid, slides its object once to the right or left
// by `distance` units at one unit per second; `doneMove` tells level scripts the slide is over.
#pragma once

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace vantrel {

class ObjMoveRightLeft : public vt::Component {
 public:
  enum class DirectionRun {
    Right = 0,
    Left = 1,
  };

  // ---- template fields ----
  DirectionRun directionRun = DirectionRun::Right;
  float distance = 1.5f;  // world units, and the slide's duration in seconds

  // ---- runtime state ----
  bool doneMove = false;  // the slide has finished

  void Start() override;

 private:
  vt::Routine Run();
};

}  // namespace vantrel
