/*
 * A press releases the door, and what it then hits decides the level through solid collisions
 * instead of triggers.
 */
#include "levels/door_level39.h"

#include "items/item_util.h"
#include "items/tags.h"
#include "levels/script_util.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collision2d.h"

namespace vantrel {

void DoorLevel39::OnMouseDown() { ScriptUtil::DropIntoLevel(gameObject()); }

void DoorLevel39::OnCollisionEnter2D(const vt::Collision2D& collision) {
  const vt::GameObject* other = collision.gameObject();
  // The collision hands over a pointer that may be null, so it is tested before its tag is read.
  if (other == nullptr) return;
  if (other->CompareTag(Tags::kBoxLose)) {
    ItemUtil::LoseWithPose(poseLose);
  } else if (other->CompareTag(Tags::kBoxLose2)) {
    ItemUtil::LoseWithPose(poseLose2);
  } else if (other->CompareTag(Tags::kBoxWin)) {
    ItemUtil::Win();
  }
}

}  // namespace vantrel
