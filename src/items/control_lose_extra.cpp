/*
 * Runs one routine that waits for the rope check, then the delay, and only then asks whether the
 * level is still undecided.
 */
#include "items/control_lose_extra.h"

#include "items/item_util.h"
#include "linking/rope_controller.h"

namespace vantrel {

void ControlLoseExtra::Start() { StartRoutine(CheckLoseExtra()); }

vt::Routine ControlLoseExtra::CheckLoseExtra() {
  co_await vt::Until([] { return ItemUtil::RopeFlag(&RopeController::isCheckedRope); });
  co_await vt::Seconds(timeDelay);
  if (ItemUtil::CurrentLevel() != nullptr && !ItemUtil::IsDecided()) ItemUtil::LoseWithPose(poseLose);
}

}  // namespace vantrel
