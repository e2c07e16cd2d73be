/*
 * Gives the level two routes to an outcome: a timed check of the rope's pairing, and the zones the
 * body touches.
 */
#include "levels/fire_level27.h"

#include "items/item_util.h"
#include "items/tags.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"
#include "linking/rope_controller.h"

namespace vantrel {

void FireLevel27::Start() { StartRoutine(Run()); }

vt::Routine FireLevel27::Run() {
  co_await vt::Until([] { return ItemUtil::RopeFlag(&RopeController::isCheckedRope); });
  co_await vt::Seconds(kDelaySeconds);
  // A correct pair declares nothing here; the outcome is then left to the zones in the trigger
  // handler.
  if (!ItemUtil::RopeFlag(&RopeController::correctPairing)) ItemUtil::LoseWithPose(poseLose2);
}

void FireLevel27::OnTriggerEnter2D(vt::Collider2D& other) {
  const vt::GameObject& zone = other.gameObject();
  if (zone.CompareTag(Tags::kBoxWin)) {
    gameObject().SetActive(false);
    ItemUtil::Win();
  } else if (zone.CompareTag(Tags::kBoxLose)) {
    gameObject().SetActive(false);
    ItemUtil::LoseWithPose(poseLose);
  }
}

}  // namespace vantrel
