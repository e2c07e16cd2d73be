/*
 * A chain of steps, each started from the callback of the one before: the contact starts the
 * drain, the drain's end gives the win, and the win starts the wait for the gears.
 */
#include "levels/manhole_cover_level40.h"

#include "base/task_util.h"
#include "items/item_util.h"
#include "items/tags.h"
#include "levels/script_util.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics2d/collider2d.h"
#include "platform/tween/tween_manager.h"

namespace vantrel {

void ManholeCoverLevel40::OnTriggerEnter2D(vt::Collider2D& other) {
  if (!other.gameObject().CompareTag(Tags::kBoxWin) || !water) return;
  vt::TweenManager& tweens = scene().GetOrAddSystem<vt::TweenManager>();
  vt::TweenDef def;
  // Ties the tween to this component, whose members the completion callback reaches through
  // `this`.
  def.link = vt::Ref<vt::Object>(this);
  def.onComplete = [this] {
    ItemUtil::Win();
    TaskUtil::Delay(*this, [this] { ScriptUtil::StopGears(listGear); }, kStopGearsSeconds);
  };
  tweens.ScaleAxis(water->transform(), vt::Axis::Y, kWaterScaleY, kDrainSeconds, std::move(def));
}

}  // namespace vantrel
