/*
 * Starts a propeller after the rope check and pauses it when this body reaches the win zone.
 */
#include "levels/item_level34.h"

#include "items/item_util.h"
#include "items/tags.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics3d/collider.h"
#include "platform/tween/tween_preset.h"
#include "linking/rope_controller.h"

namespace vantrel {

void ItemLevel34::Start() { StartRoutine(Run()); }

vt::Routine ItemLevel34::Run() {
  co_await vt::Until([] { return ItemUtil::RopeFlag(&RopeController::isCheckedRope); });
  // Tween and collider are tested separately, so if one is missing the other is still switched on.
  if (propeller) propeller->Play();
  if (colPropeller) colPropeller->SetEnabled(true);
}

void ItemLevel34::OnTriggerEnter2D(vt::Collider2D& other) {
  if (!other.gameObject().CompareTag(Tags::kBoxWin)) return;
  if (propeller) propeller->Pause();
  ItemUtil::Win();
}

}  // namespace vantrel
