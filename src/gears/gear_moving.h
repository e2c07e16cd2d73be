// GearMoving: on a gear the player may carry (tagged "GearMove", with a 2D collider). Records on
// its first frame whether the level gave the gear a running hinge motor, switches that motor off
// while the gear is carried and on again when it is put down, and may drive a tutorial hand.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics2d/joint2d.h"

namespace vantrel {

class Tutorial;

class GearMoving : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<Tutorial> tutorial;  // may be empty

  // ---- runtime state ----
  bool useMotor = false;  // the hinge motor was on when the level started

  // Motor on; hides the tutorial's hand.
  void Run();
  // Motor off.
  void Stop();

  void Start() override;

 private:
  vt::Ref<vt::HingeJoint2D> hingeJoint2D_;
};

}  // namespace vantrel
