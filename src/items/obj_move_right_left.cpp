/*
 * Waits for the rope check, then tweens the object once along world x and raises doneMove when the
 * tween completes.
 */
#include "items/obj_move_right_left.h"

#include "items/item_util.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/tween/tween_manager.h"
#include "linking/rope_controller.h"

namespace vantrel {

void ObjMoveRightLeft::Start() { StartRoutine(Run()); }

vt::Routine ObjMoveRightLeft::Run() {
  co_await vt::Until([] { return ItemUtil::RopeFlag(&RopeController::isCheckedRope); });
  // Read after the wait, so the slide is measured from where the object is by then: from x = 2
  // with distance 1.5, Right ends at 3.5 and Left at 0.5.
  float end = transform().position().x;
  switch (directionRun) {
    case DirectionRun::Right:
      end += distance;
      break;
    case DirectionRun::Left:
      end -= distance;
      break;
    default:
      // With any other direction value there is no slide and doneMove stays false.
      co_return;
  }
  vt::TweenDef def;
  vt::Ref<ObjMoveRightLeft> self(this);
  def.onComplete = [self] {
    if (self) self->doneMove = true;
  };
  scene().GetOrAddSystem<vt::TweenManager>().MoveAxis(transform(), vt::Axis::X, end, distance, std::move(def));
}

}  // namespace vantrel
