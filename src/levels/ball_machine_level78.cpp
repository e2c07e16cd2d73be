/*
 * The first contact with the starter latches the machine on and begins a chain of routines, each
 * of which waits, fires one ball and starts the next. The count field carries the progress from
 * one to the next. The chain stops when the level is decided or a ball cannot be made; after the
 * tenth ball it ends in a delayed loss.
 */
#include "levels/ball_machine_level78.h"

#include "base/task_util.h"
#include "items/item_util.h"
#include "items/tags.h"
#include "levels/item_ball_level78.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics3d/rigidbody.h"

namespace vantrel {

void BallMachineLevel78::OnTriggerEnter2D(vt::Collider2D& other) {
  if (isDetected || !other.gameObject().CompareTag(Tags::kLevel78ActiveBallMachine)) return;
  isDetected = true;
  StartRoutine(Firing());
}

vt::Routine BallMachineLevel78::Firing() {
  co_await vt::Seconds(kFireSeconds);
  // Tested after the wait, so an outcome reached during it holds back the next ball.
  if (ItemUtil::IsDecided()) co_return;
  // Balls leave at 0.5 s, 1.0 s and so on to 5.0 s; the next wait ends at 5.5 s with count at 10
  // and falls through to the delayed loss.
  if (count < kBalls) {
    if (!Fire()) co_return;
    StartRoutine(Firing());
    co_return;
  }
  vt::Ref<Pose> pose = poseLose;
  TaskUtil::Delay(*this, [pose] {
    // Tested again because the level may have been decided during the last delay.
    if (!ItemUtil::IsDecided()) ItemUtil::LoseWithPose(pose);
  }, kGiveUpSeconds);
}

bool BallMachineLevel78::Fire() {
  vt::GameObject* ball = ballTemplate.Instantiate(scene(), &transform());
  if (ball == nullptr) return false;  // the loader logged why
  auto* body = ball->GetComponentInChildren<vt::Rigidbody>(true);
  auto* item = ball->GetComponentInChildren<ItemBallLevel78>(true);
  if (body == nullptr || item == nullptr) {
    vt::Log::Error("BallMachineLevel78: template " + ballTemplate.path() + " is not a ball (it needs a Rigidbody and an " +
                   "ItemBallLevel78); the machine stops");
    // The rejected copy already sits in the scene under the machine, so it has to be removed.
    scene().Destroy(*ball);
    return false;
  }
  rbBall = body;
  itemBall = item;
  item->SetPoseLose(poseLose);
  body->isKinematic = false;
  ++count;
  return true;
}

}  // namespace vantrel
