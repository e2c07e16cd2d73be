/*
 * Waits for a pull rope and, if it bends around something, swaps two objects to their broken look
 * and loses the level.
 */
#include "items/item_pull_extra.h"

#include "items/item_util.h"
#include "platform/core/game_object.h"
#include "linking/rope_controller.h"

namespace vantrel {

namespace {
// An empty reference is skipped, so a level may leave out one of the looks.
void SetActive(const vt::Ref<vt::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

void ItemPullExtra::Start() { StartRoutine(CheckPullLose()); }

vt::Routine ItemPullExtra::CheckPullLose() {
  co_await vt::Until([] { return ItemUtil::RopeFlag(&RopeController::isPullRope); });
  RopeController* rope = ItemUtil::CurrentRope();
  // One saved piece ends the routine for good; two go on to the swap.
  if (rope == nullptr || rope->pieceSave.size() < 2) co_return;  // laid straight: nothing breaks
  SetActive(objBe, false);
  SetActive(objAfter, true);
  SetActive(partnerBe, false);
  SetActive(partnerAfter, true);
  ItemUtil::LoseWithPose(poseLose);
}

}  // namespace vantrel
