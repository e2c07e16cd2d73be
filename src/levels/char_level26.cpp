/*
 * Turns trigger contacts into level 26's outcome, changing the picture before the win is declared;
 * a zone with neither tag changes nothing.
 */
#include "levels/char_level26.h"

#include "items/item_util.h"
#include "items/tags.h"
#include "levels/script_util.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"

namespace vantrel {

void CharLevel26::OnTriggerEnter2D(vt::Collider2D& other) {
  const vt::GameObject& zone = other.gameObject();
  if (zone.CompareTag(Tags::kBoxWin)) {
    ScriptUtil::SetActive(before, false);
    ScriptUtil::SetActive(win, true);
    ItemUtil::Win();
  } else if (zone.CompareTag(Tags::kBoxLose)) {
    // A loss leaves both pictures as they are.
    ItemUtil::LoseWithPose(poseLose);
  }
}

}  // namespace vantrel
