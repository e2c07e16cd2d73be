/*
 * Frees a body when its roller is done, then lets its arrival at the target decide the level.
 */
#include "levels/item_level50.h"

#include "items/item_roll.h"
#include "items/item_util.h"
#include "items/tags.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace vantrel {

void ItemLevel50::Start() { StartRoutine(Run()); }

vt::Routine ItemLevel50::Run() {
  co_await vt::Until([this] { return itemRoll && itemRoll->doneRoll; });
  if (rb) rb->bodyType = vt::RigidbodyType2D::Dynamic;
}

void ItemLevel50::OnTriggerEnter2D(vt::Collider2D& other) {
  if (!other.gameObject().CompareTag(Tags::kBoxLevel50)) return;
  gameObject().SetActive(false);
  // The target has the same tag whichever item arrives, so the result comes from the item's own
  // flag.
  if (isItemWin) {
    ItemUtil::Win();
  } else {
    ItemUtil::LoseWithPose(poseLose);
  }
}

}  // namespace vantrel
