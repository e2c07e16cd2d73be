/*
 * Releases a held body on the rope check and shows how its fall ended. The coroutine follows the
 * winning side while the trigger handler deals with the losing zone, and both change the same
 * body, collider and pictures.
 */
#include "levels/item_falling_level14.h"

#include "game/level.h"
#include "items/item_anchor.h"
#include "items/item_util.h"
#include "items/tags.h"
#include "levels/script_util.h"
#include "platform/core/game_object.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "linking/rope_controller.h"

namespace vantrel {

void ItemFallingLevel14::Start() {
  if (rb) rb->isKinematic = true;
  if (col) col->SetEnabled(false);
  StartRoutine(Run());
}

vt::Routine ItemFallingLevel14::Run() {
  co_await vt::Until([] { return ItemUtil::RopeFlag(&RopeController::isCheckedRope); });
  if (rb) rb->isKinematic = false;
  if (col) col->SetEnabled(true);
  if (!extraCodition) co_return;
  // Asking comes before waiting: the condition answers about 2 s after this call, so the won look
  // appears about 2.75 s after the drop.
  extraCodition->WinCodition();
  // Never true when the level was lost meanwhile, or the condition is gone: the look stays.
  co_await vt::Until([this] { return extraCodition && extraCodition->runWin; });
  co_await vt::Seconds(kShowWinSeconds);
  ScriptUtil::SetActive(objBe, false);
  ScriptUtil::SetActive(objWin, true);
}

void ItemFallingLevel14::OnTriggerEnter(vt::Collider& other) {
  if (!other.gameObject().CompareTag(Tags::kBoxLose)) return;
  const Level* level = ItemUtil::CurrentLevel();
  // A win already declared stands, so a later contact leaves body and pictures alone.
  if (level != nullptr && level->isWin) return;
  if (rb) rb->isKinematic = true;
  if (col) col->SetEnabled(false);
  ScriptUtil::SetActive(objBe, false);
  ScriptUtil::SetActive(objLose, true);
  ItemUtil::LoseWithPose(poseLose);
}

}  // namespace vantrel
