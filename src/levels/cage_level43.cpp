/*
 * Each cage notes its own contact with the win zone and, after a delay, judges the level by
 * whether its partner has noted one too.
 */
#include "levels/cage_level43.h"

#include "base/task_util.h"
#include "items/item_util.h"
#include "items/tags.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"

namespace vantrel {

void CageLevel43::OnTriggerEnter2D(vt::Collider2D& other) {
  if (!other.gameObject().CompareTag(Tags::kBoxWin)) return;
  // Set before the delay starts, since the partner's own check reads this flag.
  isDetectWin = true;
  vt::Ref<CageLevel43> partner = cagePartner;
  TaskUtil::Delay(*this, [partner] {
    if (!partner) return;
    if (partner->isDetectWin) {
      ItemUtil::Win();
    } else {
      // The partner is the cage that missed, so its picture is shown.
      ItemUtil::LoseWithPose(partner->poseLose);
    }
  }, kCheckSeconds);
}

}  // namespace vantrel
