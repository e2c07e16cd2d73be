// ShowBox: keeps its object's 3D collider off until the rope has been laid, so nothing rests on
// or wraps around it before the player's move.
#pragma once

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace vantrel {

class ShowBox : public vt::Component {
 public:
  void Start() override;

 private:
  vt::Routine WaitForRope();
};

}  // namespace vantrel
