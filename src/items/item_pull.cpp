/*
 * Decides when a pulled item's 2D body is let go. Start finds the body, then launches routines
 * that wait for three separate rope flags. Both falling routines act half a second after their
 * flag, and subclasses build on the same body and `falling` state.
 */
#include "items/item_pull.h"

#include "base/task_util.h"
#include "items/item_util.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/physics3d/collider.h"
#include "linking/rope_controller.h"

namespace vantrel {

void ItemPull::Start() {
  rb = GetComponent<vt::Rigidbody2D>();
  StartRoutine(FallingFail());
  StartRoutine(FallingFail2());
  StartRoutine(ShowColliderElevate());
  if (colliderElevate && colliderElevate->enabled()) colliderElevate->SetEnabled(false);
}

void ItemPull::MakeDynamic() {
  if (rb) rb->bodyType = vt::RigidbodyType2D::Dynamic;
}

vt::Routine ItemPull::FallingFail() {
  co_await vt::Until([] { return ItemUtil::RopeFlag(&RopeController::fallingFail); });
  if (!allowFalling) co_return;
  TaskUtil::Delay(*this, [this] {
    // With failingWithLinkedPoint the body keeps its type, because ItemPullSingle frees the rope
    // end that carries it; `falling` is set either way.
    if (!failingWithLinkedPoint) MakeDynamic();
    falling = true;
  }, kFallDelaySeconds);
}

vt::Routine ItemPull::FallingFail2() {
  co_await vt::Until([] { return ItemUtil::RopeFlag(&RopeController::isCheckedRope); });
  const bool allowed = allowFalling;  // the rule in force at the check decides
  TaskUtil::Delay(*this, [this, allowed] {
    // Asked when the delay ends, so an item taken up within the half second neither falls nor
    // loses.
    if (ItemUtil::IsCarried(gameObject())) return;
    if (allowed) {
      MakeDynamic();
      falling = true;
    } else {
      gameObject().SetActive(false);
      ItemUtil::LoseWithPose(poseLose);
    }
  }, kFallDelaySeconds);
}

vt::Routine ItemPull::ShowColliderElevate() {
  co_await vt::Until([] { return ItemUtil::RopeFlag(&RopeController::isPullRope); });
  if (colliderElevate && !colliderElevate->enabled()) colliderElevate->SetEnabled(true);
}

}  // namespace vantrel
