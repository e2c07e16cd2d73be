#include "gears/gear_twirl.h"

#include "platform/core/game_object.h"

namespace vantrel {

void GearTwirl::Start() { hingeJoint2D_ = GetComponent<vt::HingeJoint2D>(); }

void GearTwirl::Run() {
  // Usable before the first frame too (a binding fired early).
  if (!hingeJoint2D_) hingeJoint2D_ = GetComponent<vt::HingeJoint2D>();
  if (vt::HingeJoint2D* hinge = hingeJoint2D_.Get()) hinge->useMotor = true;
}

void GearTwirl::Stop() {
  if (!hingeJoint2D_) hingeJoint2D_ = GetComponent<vt::HingeJoint2D>();
  if (vt::HingeJoint2D* hinge = hingeJoint2D_.Get()) hinge->useMotor = false;
}

}  // namespace vantrel
