/*
 * Passes a press on to the shared drop helper and turns the rock's trigger contacts into the
 * level's outcome; a zone with neither tag changes nothing.
 */
#include "levels/item_rock_level46.h"

#include "items/item_util.h"
#include "items/tags.h"
#include "levels/script_util.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"

namespace vantrel {

void ItemRockLevel46::OnMouseDown() { ScriptUtil::DropIntoLevel(gameObject()); }

void ItemRockLevel46::OnTriggerEnter2D(vt::Collider2D& other) {
  const vt::GameObject& zone = other.gameObject();
  if (zone.CompareTag(Tags::kBoxLose)) {
    ItemUtil::LoseWithPose(poseLose);
  } else if (zone.CompareTag(Tags::kBoxWin)) {
    ItemUtil::Win();
  }
}

}  // namespace vantrel
