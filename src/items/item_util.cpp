/*
 * Looks up the game controller afresh on each call and walks from it to the level and on to the
 * rope, so nothing is cached here and a missing link ends in null or false. The outcome queries
 * and calls are built on these lookups, and delayed work runs on the controller when there is one.
 */
#include "items/item_util.h"

#include "game/game_controller.h"
#include "game/level.h"
#include "game/pose.h"
#include "base/task_util.h"
#include "platform/core/game_object.h"
#include "platform/physics3d/rigidbody.h"
#include "linking/rope_controller.h"

namespace vantrel {

GameController* ItemUtil::Controller() { return GameController::instance.Get(); }

Level* ItemUtil::CurrentLevel() {
  GameController* gc = Controller();
  return gc != nullptr ? gc->currentLevel.Get() : nullptr;
}

RopeController* ItemUtil::CurrentRope() {
  Level* level = CurrentLevel();
  return level != nullptr ? level->ropeController.Get() : nullptr;
}

bool ItemUtil::RopeFlag(bool RopeController::*flag) {
  RopeController* rope = CurrentRope();
  return rope != nullptr && rope->*flag;
}

bool ItemUtil::IsDecided() {
  Level* level = CurrentLevel();
  return level != nullptr && (level->isWin || level->isLose);
}

void ItemUtil::StorePoseLose(vt::Ref<Pose> pose) {
  Level* level = CurrentLevel();
  // Returning here skips only the picture: LoseWithPose still goes on to call DOLose.
  if (level == nullptr || level->isWin || level->isLose) return;
  level->SetPoseLose(pose);
}

void ItemUtil::LoseWithPose(vt::Ref<Pose> pose) {
  // The picture goes in first, because StorePoseLose refuses it once the level counts as lost.
  StorePoseLose(pose);
  Lose();
}

void ItemUtil::Lose() {
  if (GameController* gc = Controller()) gc->DOLose();
}

void ItemUtil::Win() {
  if (GameController* gc = Controller()) gc->DOWin();
}

bool ItemUtil::IsCarried(const vt::GameObject& object) {
  return object.GetComponentInParent<vt::Rigidbody>() != nullptr;
}

void ItemUtil::DelayOnController(vt::Component& fallback, Callback action, float seconds) {
  if (GameController* gc = Controller()) {
    TaskUtil::Delay(*gc, std::move(action), seconds);
  } else {
    TaskUtil::Delay(fallback, std::move(action), seconds);
  }
}

void ItemUtil::HideOnController(vt::GameObject& object, float seconds) {
  // The delayed call holds a Ref, not the bare reference, since the object may be destroyed before
  // the time is up; the test inside then skips it.
  vt::Ref<vt::GameObject> target(&object);
  // Without a controller the object hosts its own call; being active, it still runs.
  vt::Component& fallback = object.transform();
  DelayOnController(fallback, [target] {
    if (target) target->SetActive(false);
  }, seconds);
}

}  // namespace vantrel
