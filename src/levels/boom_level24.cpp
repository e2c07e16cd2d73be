/*
 * Reacts to a win or lose zone by playing the clip, hiding the charge and reporting the outcome;
 * other contacts are ignored.
 */
#include "levels/boom_level24.h"

#include "items/item_util.h"
#include "items/tags.h"
#include "levels/script_util.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"

namespace vantrel {

void BoomLevel24::OnTriggerEnter2D(vt::Collider2D& other) {
  // Kept in a flag because both zones share the bang and the vanishing before their outcomes part.
  const bool win = other.gameObject().CompareTag(Tags::kBoxWin);
  if (!win && !other.gameObject().CompareTag(Tags::kBoxLose)) return;
  ScriptUtil::PlayAudioClip(audioClip);
  gameObject().SetActive(false);
  if (win) {
    ItemUtil::Win();
  } else {
    ItemUtil::LoseWithPose(poseLose);
  }
}

}  // namespace vantrel
