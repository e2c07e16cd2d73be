/*
 * Holds one push back until a whole group of bodies can move, so none is pushed while another is
 * still held.
 */
#include "levels/control_box_level54.h"

#include "items/item_util.h"
#include "platform/physics3d/rigidbody.h"
#include "linking/rope_controller.h"

namespace vantrel {

void ControlBoxLevel54::Start() { StartRoutine(Run()); }

bool ControlBoxLevel54::Ready() const {
  if (!ItemUtil::RopeFlag(&RopeController::isCheckedRope)) return false;
  for (const vt::Ref<vt::Rigidbody>& box : rbBoxes) {
    // An empty entry counts as free, so a missing box cannot block the push.
    if (box && box->isKinematic) return false;
  }
  return true;
}

vt::Routine ControlBoxLevel54::Run() {
  co_await vt::Until([this] { return Ready(); });
  for (const vt::Ref<vt::Rigidbody>& box : rbBoxes) {
    if (box) box->AddForce(kForce);
  }
}

}  // namespace vantrel
