// KillTweenAnimation: stops the template's tween animations on its object as soon as the level
// is won (a loss leaves them running): the presets are switched off and every tween of the
// transform jumps to its end.
#pragma once

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace vantrel {

class KillTweenAnimation : public vt::Component {
 public:
  void Start() override;

 private:
  vt::Routine WaitForWin();
};

}  // namespace vantrel
