#include "items/obj_movement.h"

#include <cmath>

#include "items/item_util.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/tween/tween_manager.h"

namespace vantrel {

void ObjMovement::Start() {
  rootPosition = transform().position();
  Move(type);
}

void ObjMovement::Move(MoveType t) {
  vt::Axis axis;
  float end;
  switch (t) {
    case MoveType::Vertical:
      axis = vt::Axis::Y;
      end = rootPosition.y + range;
      break;
    case MoveType::Horizontal:
      axis = vt::Axis::X;
      end = rootPosition.x + range;
      break;
    default:
      return;
  }
  vt::TweenManager& tweens = scene().GetOrAddSystem<vt::TweenManager>();
  vt::TweenDef def;
  def.loops = -1;
  def.loopType = vt::LoopType::Yoyo;
  def.ease = vt::Ease::Linear;
  def.snapping = false;
  vt::Transform* self = &transform();
  def.onUpdate = [&tweens, self] {
    // The tween dies with the transform, so `self` is alive whenever this runs.
    if (ItemUtil::IsDecided()) tweens.KillAll(*self, false);
  };
  vt::Ref<ObjMovement> mover(this);
  def.onStepComplete = [mover] {
    if (mover && mover->changeDirection) mover->Flip();
  };
  tweens.MoveAxis(transform(), axis, end, std::fabs(range) * kSecondsPerUnit, std::move(def));
}

void ObjMovement::Flip() {
  // Mirrors the picture about the movement's axis; z is kept so 3D colliders on the object
  // never get a flat (zero) scale.
  vt::Vec3 s = transform().localScale();
  if (type == MoveType::Horizontal) {
    s.x = -s.x;
  } else {
    s.y = -s.y;
  }
  transform().SetLocalScale(s);
}

}  // namespace vantrel
