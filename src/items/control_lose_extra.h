// ControlLoseExtra: a time limit after the rope check. If nothing has decided the level
// `timeDelay` seconds after the check, the level is lost with `poseLose`.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vantrel {

class Pose;

class ControlLoseExtra : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<Pose> poseLose;
  float timeDelay = 0.0f;  // seconds from the rope check to the loss, >= 0

  void Start() override;

 private:
  vt::Routine CheckLoseExtra();
};

}  // namespace vantrel
