/*
 * Holds a 3D body still until the rope is checked, then frees it and schedules the outcome. Start
 * makes the body kinematic and switches its collider off; Falling switches the collider on at the
 * check, waits, and reads the verdict from the current rope. On a correct pairing the won look,
 * the release and the win are scheduled side by side, not one after another.
 */
#include "items/item_elastic.h"

#include "base/task_util.h"
#include "items/item_util.h"
#include "items/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/tween/tween_manager.h"
#include "linking/linked_point.h"
#include "linking/rope_controller.h"

namespace vantrel {

void ItemElastic::Start() {
  StartRoutine(Falling());
  if (rb) rb->isKinematic = true;
  col = GetComponent<vt::Collider>();
  if (col) col->SetEnabled(false);
}

void ItemElastic::Release() {
  if (rb) rb->isKinematic = false;
}

vt::Routine ItemElastic::Falling() {
  co_await vt::Until([] { return ItemUtil::RopeFlag(&RopeController::isCheckedRope); });
  if (col) col->SetEnabled(true);
  co_await vt::Seconds(kReleaseDelaySeconds);
  RopeController* rope = ItemUtil::CurrentRope();
  if (rope != nullptr && rope->correctPairing) {
    if (objBe && objWin) {
      TaskUtil::Delay(*this, [this] {
        if (objBe) objBe->SetActive(false);
        if (objWin) objWin->SetActive(true);
      }, delayShowWin);
    }
    if (isRotate) {
      vt::TweenDef def;
      def.rotateMode = vt::RotateMode::Shortest;
      // The turn may outlast the item, so the callback goes through a Ref and tests it.
      vt::Ref<ItemElastic> self(this);
      def.onComplete = [self] {
        if (self) self->Release();
      };
      scene().GetOrAddSystem<vt::TweenManager>().Rotate(transform(), {0.0f, 0.0f, angle}, kRotateSeconds, std::move(def));
    } else {
      Release();
    }
    // Counted from the decision, not from the end of the turn: a delayShowWin of 0.5 shows the won
    // look at 0.5 s and wins at 1.5 s.
    TaskUtil::Delay(*this, [] { ItemUtil::Win(); }, delayShowWin + kWinAfterLookSeconds);
  } else if (GetComponentInParent<LinkedPoint>() == nullptr) {
    Release();  // no longer hanging at a linked point: free to fall
  }
  co_await vt::NextFrame();
}

void ItemElastic::OnTriggerEnter(vt::Collider& other) {
  if (!allowDetectBoxLose || !other.gameObject().CompareTag(Tags::kBoxLose)) return;
  ItemUtil::LoseWithPose(poseLose);
  ItemUtil::HideOnController(gameObject(), kHideDelaySeconds);
}

}  // namespace vantrel
