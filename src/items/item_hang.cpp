/*
 * Runs a hanging item through routines that Start launches and that sleep until a flag on the rope
 * controller turns true. One answers the rope check and may win, one answers `fallingFail` by
 * releasing the item and the rope ends, and one switches on the extra collider. After a drop the
 * trigger handler takes over and leads through two delays to the loss and the clean-up. The
 * routines hold no rope across a wait; they look up the current one when they resume.
 */
#include "items/item_hang.h"

#include "base/task_util.h"
#include "items/item_util.h"
#include "items/tags.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/joint2d.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/rope/rope.h"
#include "linking/rope_controller.h"

namespace vantrel {

namespace {

bool RopeChecked() { return ItemUtil::RopeFlag(&RopeController::isCheckedRope); }

// The joint component stays in place; only its link to the other body is cleared. Either hinge
// field may be empty.
void Release(vt::HingeJoint2D* joint) {
  if (joint != nullptr) joint->connectedBody.Reset();
}

void MakeDynamic(vt::GameObject* end) {
  if (end == nullptr) return;
  if (auto* body = end->GetComponent<vt::Rigidbody>()) body->isKinematic = false;
}

void Deactivate(vt::GameObject* object) {
  if (object != nullptr) object->SetActive(false);
}

}  // namespace

void ItemHang::Start() {
  if (ropeHangFake) {
    ropeHangFake->SetActive(true);
    // Shown for the level's first frame only (a zero delay runs on a later frame).
    TaskUtil::Delay(*this, [this] {
      if (ropeHangFake) ropeHangFake->SetActive(false);
    }, 0.0f);
  }
  StartRoutine(Falling());
  StartRoutine(FallingFail());
  StartRoutine(ShowColliderElevate());
  if (colliderElevate && colliderElevate->enabled()) colliderElevate->SetEnabled(false);
}

vt::Routine ItemHang::Falling() {
  co_await vt::Until(RopeChecked);
  co_await vt::Seconds(kWinCheckSeconds);
  // Looked up after both waits, so the null test and the pairing apply to the rope that is current
  // now.
  RopeController* rope = ItemUtil::CurrentRope();
  if (rope == nullptr || !rope->correctPairing) co_return;
  // The rope is hidden by now; it still reports the pieces it had, and a wrapped one won.
  vt::Rope* ropeInit = rope->ropeInit.Get();
  // One piece ends the routine without a win; two pieces go on to the swap.
  if (ropeInit == nullptr || ropeInit->pieceCount() <= 1) co_return;
  gameObject().SetActive(false);
  if (ropeHangFake) ropeHangFake->SetActive(true);
  ItemUtil::Win();
}

vt::Routine ItemHang::FallingFail() {
  co_await vt::Until([] { return ItemUtil::RopeFlag(&RopeController::fallingFail); });
  Release(hingeJoint2D1.Get());
  Release(hingeJoint2D2.Get());
  if (RopeController* rope = ItemUtil::CurrentRope()) {
    MakeDynamic(rope->frontEndInit.Get());
    MakeDynamic(rope->backEndInit.Get());
  }
}

vt::Routine ItemHang::ShowColliderElevate() {
  co_await vt::Until(RopeChecked);
  if (colliderElevate && !colliderElevate->enabled()) colliderElevate->SetEnabled(true);
}

void ItemHang::OnTriggerEnter2D(vt::Collider2D& other) {
  if (!other.gameObject().CompareTag(Tags::kBoxLose)) return;
  // The second delay is queued from inside the first, so the times add up: the loss comes 0.25 s
  // after the contact and the hiding at about 0.26 s.
  TaskUtil::Delay(*this, [this] {
    ItemUtil::LoseWithPose(poseLose);
    TaskUtil::Delay(*this, [this] { HideWithRope(); }, kHideDelaySeconds);
  }, kBoxLoseDelaySeconds);
}

void ItemHang::HideWithRope() {
  // The item goes first; the rest still runs, since this is one call.
  gameObject().SetActive(false);
  RopeController* rope = ItemUtil::CurrentRope();
  if (rope == nullptr) return;
  // The rope ends live beside the rope object, not inside it, so each has to be switched off on
  // its own.
  Deactivate(rope->frontEndInit.Get());
  Deactivate(rope->backEndInit.Get());
  if (vt::Rope* ropeInit = rope->ropeInit.Get()) Deactivate(&ropeInit->gameObject());
}

}  // namespace vantrel
