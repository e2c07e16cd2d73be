#include "items/item_anchor.h"

#include "game/level.h"
#include "base/task_util.h"
#include "items/item_util.h"
#include "items/tags.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/joint2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "linking/linked_point.h"
#include "linking/rope_controller.h"

namespace vantrel {

// ---- ItemAnchor ----

void ItemAnchor::Start() {
  rb = GetComponent<vt::Rigidbody2D>();
  if (ItemUtil::CurrentRope() != nullptr) StartRoutine(Falling());
}

vt::Routine ItemAnchor::Falling() {
  co_await vt::Until([] { return ItemUtil::RopeFlag(&RopeController::isCheckedRope); });
  co_await vt::Seconds(kVerdictDelaySeconds);
  RopeController* rope = ItemUtil::CurrentRope();
  if (rope == nullptr) co_return;
  if (straightIsLose && rope->correctPairing && rope->pieceSave.size() == 1) {
    rope->correctPairing = false;  // the verdict changes for every reader
  }
  const bool correct = rope->correctPairing;
  const bool carried = ItemUtil::IsCarried(gameObject());

  if (!carried) {
    Drop();  // correct or not, an item the rope did not take is left to the zones
  } else if (correct) {
    if (auto* extra = GetComponent<ItemAnchorExtraCodition>()) {
      extra->WinCodition();
      const vt::Ref<ItemAnchorExtraCodition> condition(extra);
      // Never true if the level was lost meanwhile: the routine then waits until the level goes.
      // (Captured by reference: the frame's local outlives the wait, and g++ 12 mishandles
      // closures with non-trivial members inside a co_await expression.)
      co_await vt::Until([&condition] { return condition && condition->runWin; });
    }
    ShowWinAndWin();
  }
  co_await vt::NextFrame();
}

void ItemAnchor::Drop() {
  if (LinkedPoint* point = GetComponentInParent<LinkedPoint>()) {
    if (point->hingeJoint2D) point->hingeJoint2D->SetEnabled(false);
  }
  if (rb) rb->bodyType = vt::RigidbodyType2D::Dynamic;
}

void ItemAnchor::ShowWinAndWin() {
  if (objBe && objWin) {
    objBe->SetActive(false);
    objWin->SetActive(true);
  }
  TaskUtil::Delay(*this, [] { ItemUtil::Win(); }, kWinDelaySeconds);
}

void ItemAnchor::LoseAndHide(const vt::Ref<Pose>& pose) {
  ItemUtil::LoseWithPose(pose);
  ItemUtil::HideOnController(gameObject(), kHideDelaySeconds);
}

void ItemAnchor::OnTriggerEnter2D(vt::Collider2D& other) {
  const vt::GameObject& zone = other.gameObject();
  if (zone.CompareTag(Tags::kBoxLose)) LoseAndHide(poseLose);
  if (zone.CompareTag(Tags::kBoxLose2) && checkBoxLose2) LoseAndHide(poseLose2);
}

// ---- ItemAnchorExtraCodition ----

void ItemAnchorExtraCodition::WinCodition() {
  vt::Ref<ItemAnchorExtraCodition> self(this);
  ItemUtil::DelayOnController(*this, [self] {
    if (!self) return;
    Level* level = ItemUtil::CurrentLevel();
    self->runWin = level != nullptr && !level->isLose;
  }, kConditionSeconds);
}

}  // namespace vantrel
