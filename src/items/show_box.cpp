/*
 * Switches the object's 3D collider off on the first frame and on again once the rope check has
 * happened.
 */
#include "items/show_box.h"

#include "items/item_util.h"
#include "platform/core/game_object.h"
#include "platform/physics3d/collider.h"
#include "linking/rope_controller.h"

namespace vantrel {

void ShowBox::Start() {
  if (auto* collider = GetComponent<vt::Collider>()) collider->SetEnabled(false);
  StartRoutine(WaitForRope());
}

vt::Routine ShowBox::WaitForRope() {
  co_await vt::Until([] { return ItemUtil::RopeFlag(&RopeController::isCheckedRope); });
  // Looked up again rather than held across the wait, so an object without a collider by then is
  // simply skipped.
  if (auto* collider = GetComponent<vt::Collider>()) collider->SetEnabled(true);
}

}  // namespace vantrel
