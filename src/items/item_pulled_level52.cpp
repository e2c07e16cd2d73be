/*
 * Turns contact with three kinds of zone into a loss or a win, and leaves the falling itself to
 * the base class's routines.
 */
#include "items/item_pulled_level52.h"

#include "base/task_util.h"
#include "items/item_util.h"
#include "items/tags.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"
#include "linking/rope_controller.h"

namespace vantrel {

void ItemPulledLevel52::OnTriggerEnter2D(vt::Collider2D& other) {
  const vt::GameObject& zone = other.gameObject();
  if (zone.CompareTag(Tags::kBoxLose)) {
    // Unlike in ItemPullSingle, the pairing is not asked when the delay ends, so a correct rope
    // does not cancel this loss.
    TaskUtil::Delay(*this, [this] { ItemUtil::LoseWithPose(poseLose); }, kBoxLoseDelaySeconds);
  }
  if (zone.CompareTag(Tags::kBoxLose2)) {
    ItemUtil::LoseWithPose(poseLose2);
    TaskUtil::Delay(*this, [this] { gameObject().SetActive(false); }, kHideDelaySeconds);
  }
  if (zone.CompareTag(Tags::kBoxWin)) {
    if (ItemUtil::RopeFlag(&RopeController::correctPairing)) ItemUtil::Win();
  }
}

}  // namespace vantrel
