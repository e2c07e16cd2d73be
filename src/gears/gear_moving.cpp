/*
 * Run and Stop switch the hinge motor but leave useMotor alone, so it keeps the state found at the
 * start.
 */
#include "gears/gear_moving.h"

#include "hints/tutorial.h"
#include "platform/core/game_object.h"

namespace vantrel {

void GearMoving::Start() {
  hingeJoint2D_ = GetComponent<vt::HingeJoint2D>();
  // Without a hinge this is false, and MoveGear then calls neither Stop nor Run.
  useMotor = hingeJoint2D_ && hingeJoint2D_->useMotor;
  if (Tutorial* t = tutorial.Get()) t->ShowTutorial();
}

void GearMoving::Run() {
  if (vt::HingeJoint2D* hinge = hingeJoint2D_.Get()) hinge->useMotor = true;
  if (Tutorial* t = tutorial.Get()) t->DisableHand();
}

void GearMoving::Stop() {
  if (vt::HingeJoint2D* hinge = hingeJoint2D_.Get()) hinge->useMotor = false;
}

}  // namespace vantrel
