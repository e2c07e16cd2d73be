/*
 * Plays the clip and swaps the two looks; it keeps no state, so a repeated call plays the sound
 * again.
 */
#include "levels/bowstring_level44.h"

#include "levels/script_util.h"
#include "platform/core/game_object.h"

namespace vantrel {

void BowstringLevel44::ShowWin() {
  ScriptUtil::PlayAudioClip(audioClip);
  ScriptUtil::SetActive(before, false);
  ScriptUtil::SetActive(win, true);
}

}  // namespace vantrel
