/*
 * Start records the origin that Active measures its target from, so the slide has to be asked for
 * after the first frame's Start.
 */
#include "levels/trap_laze_level99.h"

#include "items/item_util.h"
#include "items/tags.h"
#include "levels/script_util.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics2d/collider2d.h"
#include "platform/tween/tween_manager.h"

namespace vantrel {

void TrapLazeLevel99::Start() {
  if (parent) defaultX = parent->position().x;
}

void TrapLazeLevel99::Active() {
  if (!parent) return;
  vt::TweenManager& tweens = scene().GetOrAddSystem<vt::TweenManager>();
  // Ends a slide still running, so that two tweens never pull x at once.
  tweens.Kill(slide_);
  vt::TweenDef def;
  def.ease = vt::Ease::Linear;
  def.link = vt::Ref<vt::Object>(this);
  // From a start at 2 the target is 3.5; called again at 2.6 it is still 3.5, now covering 0.9
  // units in 2 s.
  slide_ = tweens.MoveAxis(*parent, vt::Axis::X, defaultX + kSlideDistance, kSlideSeconds, std::move(def));
}

void TrapLazeLevel99::OnTriggerEnter2D(vt::Collider2D& other) {
  if (!other.gameObject().CompareTag(Tags::kBoxWin)) return;
  ScriptUtil::PlayAudioClip(audioClip);
  ItemUtil::Win();
}

}  // namespace vantrel
