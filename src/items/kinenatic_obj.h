// KinenaticObj: freezes its object's 3D body (makes it kinematic) once the level is decided,
// so nothing keeps tumbling behind the end screen.
#pragma once

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace vantrel {

class KinenaticObj : public vt::Component {
 public:
  void Start() override;

 private:
  vt::Routine WaitForOutcome();
};

}  // namespace vantrel
