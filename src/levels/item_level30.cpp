/*
 * The trigger handler records a contact, and the coroutine turns that record into the outcome.
 */
#include "levels/item_level30.h"

#include "items/item_util.h"
#include "items/obj_move_right_left.h"
#include "items/tags.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"

namespace vantrel {

void ItemLevel30::Start() { StartRoutine(Run()); }

vt::Routine ItemLevel30::Run() {
  co_await vt::Until([this] { return objMove && objMove->doneMove; });
  if (triggerWin) {
    ItemUtil::Win();
  } else {
    ItemUtil::LoseWithPose(poseLose);
  }
}

void ItemLevel30::OnTriggerEnter2D(vt::Collider2D& other) {
  // The flag is not cleared again, so a body that touched the zone and moved on still wins.
  if (other.gameObject().CompareTag(Tags::kBoxWin)) triggerWin = true;
}

}  // namespace vantrel
