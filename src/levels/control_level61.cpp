/*
 * Maps the two ends of the player's rope to one of three outcomes, or to none.
 */
#include "levels/control_level61.h"

#include "items/item_util.h"
#include "platform/core/game_object.h"
#include "platform/rope/rope.h"
#include "linking/linked_point.h"
#include "linking/rope_controller.h"

namespace vantrel {

bool ControlLevel61::CheckPair(const LinkedPoint* a, const LinkedPoint* b) const {
  const RopeController* rope = ItemUtil::CurrentRope();
  if (rope == nullptr || a == nullptr || b == nullptr) return false;
  const LinkedPoint* start = rope->startLinkedPoint.Get();
  const LinkedPoint* end = rope->endLinkedPoint.Get();
  // Both orders are tried because the rope has no fixed direction: with a = point 1 and b = point
  // 2, a rope from 2 to 1 fails the first half and passes the second.
  return (start == a && end == b) || (start == b && end == a);
}

void ControlLevel61::Start() { StartRoutine(Run()); }

vt::Routine ControlLevel61::Run() {
  co_await vt::Until([] { return ItemUtil::RopeFlag(&RopeController::isCheckedRope); });
  co_await vt::Seconds(kDelaySeconds);
  // Tested after the delay, since another script may have declared an outcome during that quarter
  // second.
  if (ItemUtil::IsDecided()) co_return;
  isWin = CheckPair(linkedPoint1.Get(), linkedPoint2.Get());
  isLose2 = CheckPair(linkedPoint1.Get(), linkedPoint3.Get());
  isLose3 = CheckPair(linkedPoint2.Get(), linkedPoint3.Get());
  // With three distinct points at most one flag is true, so at most one of these blocks runs.
  if (isWin) {
    HideRope();
    ItemUtil::Win();
  }
  if (isLose2) {
    HideRope();
    ItemUtil::LoseWithPose(poseLose2);
  }
  if (isLose3) {
    HideRope();
    ItemUtil::LoseWithPose(poseLose3);
  }
}

void ControlLevel61::HideRope() {
  RopeController* rope = ItemUtil::CurrentRope();
  if (rope != nullptr && rope->ropeInit) rope->ropeInit->gameObject().SetActive(false);
}

}  // namespace vantrel
