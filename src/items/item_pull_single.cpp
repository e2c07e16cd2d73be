/*
 * Adds zone handling to the base item, and a fall shared with the rope end. On `fallingFail` the
 * extra routine ties the linked points under the rope ends, looks for the end that holds an item,
 * frees it and records it in `byFrontEnd`. The trigger handler later reads that field to choose
 * which end to move on a "BoxLose2" loss.
 */
#include "items/item_pull_single.h"

#include "base/task_util.h"
#include "items/item_util.h"
#include "items/tags.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/rope/rope.h"
#include "linking/rope_controller.h"

namespace vantrel {

namespace {

// The first child of a rope end holds a pulled item (on it or below it).
bool FirstChildHoldsItem(vt::GameObject& end) {
  // GetChild(0) needs at least one child, so an end without children is ruled out first.
  vt::Transform& t = end.transform();
  if (t.childCount() == 0) return false;
  return t.GetChild(0)->gameObject().GetComponentInChildren<ItemPull>() != nullptr;
}

void Reparent(LinkedPoint* point, vt::GameObject* end) {
  if (point != nullptr && end != nullptr) point->transform().SetParent(&end->transform(), true);
}

void SetKinematic(vt::GameObject* end, bool kinematic) {
  if (end == nullptr) return;
  if (auto* body = end->GetComponent<vt::Rigidbody>()) body->isKinematic = kinematic;
}

}  // namespace

void ItemPullSingle::Start() {
  ItemPull::Start();
  StartRoutine(FallingWithLinkedPoint());
}

void ItemPullSingle::ReleaseEnd(vt::GameObject& end) {
  SetKinematic(&end, false);
  // A trigger only reports overlaps; clearing the flag lets the falling end collide with other
  // bodies.
  if (auto* collider = end.GetComponent<vt::Collider>()) collider->isTrigger = false;
}

vt::Routine ItemPullSingle::FallingWithLinkedPoint() {
  co_await vt::Until([] { return ItemUtil::RopeFlag(&RopeController::fallingFail); });
  // In the case that goes on, the base routine sets `falling` but leaves the item's body alone, so
  // the drop has to come from the freed rope end.
  if (!allowFalling || !failingWithLinkedPoint) co_return;
  RopeController* rope = ItemUtil::CurrentRope();
  if (rope == nullptr) co_return;
  vt::GameObject* front = rope->frontEndInit.Get();
  vt::GameObject* back = rope->backEndInit.Get();
  // The item sits below a linked point, so the points go under the rope ends before the search;
  // otherwise it might not find the item.
  Reparent(rope->startLinkedPoint.Get(), front);
  Reparent(rope->endLinkedPoint.Get(), back);
  vt::Rope* ropeInit = rope->ropeInit.Get();
  // Both ends may hold an item; the back end's settings are then the ones that stay.
  if (front != nullptr && FirstChildHoldsItem(*front)) {
    byFrontEnd = true;
    if (ropeInit != nullptr) ropeInit->anchoring = vt::RopeAnchoring::FrontEnd;
    ReleaseEnd(*front);
  }
  if (back != nullptr && FirstChildHoldsItem(*back)) {
    byFrontEnd = false;
    if (ropeInit != nullptr) ropeInit->anchoring = vt::RopeAnchoring::BackEnd;
    ReleaseEnd(*back);
  }
}

void ItemPullSingle::OnTriggerEnter2D(vt::Collider2D& other) {
  const vt::GameObject& zone = other.gameObject();
  RopeController* rope = ItemUtil::CurrentRope();
  const bool correct = rope != nullptr && rope->correctPairing;

  if (zone.CompareTag(Tags::kBoxLose)) {
    TaskUtil::Delay(*this, [this] {
      // Read again after the 0.25 s, so a pairing that has become correct by then cancels the
      // loss.
      if (ItemUtil::RopeFlag(&RopeController::correctPairing)) return;
      ItemUtil::LoseWithPose(poseLose);
    }, kBoxLoseDelaySeconds);
  }
  if (zone.CompareTag(Tags::kBoxLose2) && !correct) {
    ItemUtil::StorePoseLose(poseLose2);
    if (rope != nullptr && rope->isPullRope) {
      // Both ends are made kinematic before the carrier is placed, so that physics does not drag
      // it away from the target position.
      SetKinematic(rope->backEndInit.Get(), true);
      SetKinematic(rope->frontEndInit.Get(), true);
      vt::GameObject* carrier = byFrontEnd ? rope->frontEndInit.Get() : rope->backEndInit.Get();
      if (carrier != nullptr && posLinkedPointFalling) {
        carrier->transform().SetPosition(posLinkedPointFalling->position());
      }
    }
    ItemUtil::Lose();
    TaskUtil::Delay(*this, [this] { gameObject().SetActive(false); }, kHideDelaySeconds);
  }
  if (zone.CompareTag(Tags::kBoxWin) && correct) ItemUtil::Win();
}

}  // namespace vantrel
