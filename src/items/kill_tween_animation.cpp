/*
 * Waits in a routine started on the first frame until the current level is won, then ends the
 * object's tweens; without a level it just keeps waiting.
 */
#include "items/kill_tween_animation.h"

#include "game/level.h"
#include "items/item_util.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_preset.h"

namespace vantrel {

void KillTweenAnimation::Start() { StartRoutine(WaitForWin()); }

vt::Routine KillTweenAnimation::WaitForWin() {
  co_await vt::Until([] {
    Level* level = ItemUtil::CurrentLevel();
    return level != nullptr && level->isWin;
  });
  for (vt::TweenPreset* preset : gameObject().GetComponents<vt::TweenPreset>()) preset->SetEnabled(false);
  // Passing true completes the tweens, where false would leave the object wherever it was in
  // mid-move.
  scene().GetOrAddSystem<vt::TweenManager>().KillAll(transform(), true);
}

}  // namespace vantrel
