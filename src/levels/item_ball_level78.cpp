/*
 * Lets a ball's contact settle the level as long as nothing else has.
 */
#include "levels/item_ball_level78.h"

#include "items/item_util.h"
#include "items/tags.h"
#include "platform/core/game_object.h"
#include "platform/physics3d/collider.h"

namespace vantrel {

void ItemBallLevel78::OnTriggerEnter(vt::Collider& other) {
  // Several balls may be in play, so a late one must not declare a second outcome.
  if (ItemUtil::IsDecided()) return;
  const vt::GameObject& zone = other.gameObject();
  if (zone.CompareTag(Tags::kBoxWin)) {
    ItemUtil::Win();
  } else if (zone.CompareTag(Tags::kBoxLose)) {
    ItemUtil::LoseWithPose(poseLose);
  }
}

}  // namespace vantrel
