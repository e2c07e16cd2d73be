/*
 * Runs one delayed rope check after the first matching contact; a wrong pair leaves the picture
 * unchanged.
 */
#include "levels/item_level28.h"

#include "base/task_util.h"
#include "items/item_util.h"
#include "items/tags.h"
#include "levels/script_util.h"
#include "platform/core/game_object.h"
#include "platform/physics3d/collider.h"
#include "linking/rope_controller.h"

namespace vantrel {

void ItemLevel28::OnTriggerEnter(vt::Collider& other) {
  if (isCheck || !other.gameObject().CompareTag(Tags::kLevel28Check)) return;
  // Set at once and not in the delayed call, so a second contact within the half second cannot
  // start another check.
  isCheck = true;
  TaskUtil::Delay(*this, [this] {
    if (ItemUtil::RopeFlag(&RopeController::correctPairing)) ShowAfter();
  }, kCheckSeconds);
}

void ItemLevel28::ShowAfter() {
  ScriptUtil::SetActive(before, false);
  ScriptUtil::SetActive(after, true);
}

}  // namespace vantrel
