/*
 * Swaps two pictures and plays an optional clip, with no outcome declared here.
 */
#include "levels/cordage_level44.h"

#include "levels/script_util.h"
#include "platform/core/game_object.h"

namespace vantrel {

void CordageLevel44::ShowWin() {
  ScriptUtil::SetActive(before, false);
  ScriptUtil::SetActive(win, true);
  if (audioClip) ScriptUtil::PlayAudioClip(audioClip);
}

}  // namespace vantrel
