/*
 * Turns a trigger entry into a win or loss by the zone's tag.
 */
#include "items/item_detection.h"

#include "items/item_util.h"
#include "items/tags.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"

namespace vantrel {

void ItemDetection::OnTriggerEnter2D(vt::Collider2D& other) {
  const vt::GameObject& zone = other.gameObject();
  // Nothing here remembers earlier entries, so entering a zone again repeats its call.
  if (zone.CompareTag(Tags::kBoxLose)) ItemUtil::LoseWithPose(poseLose);
  if (zone.CompareTag(Tags::kBoxLose2)) ItemUtil::LoseWithPose(poseLose2);
  if (zone.CompareTag(Tags::kBoxWin)) ItemUtil::Win();
}

}  // namespace vantrel
