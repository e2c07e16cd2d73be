/*
 * Holds the rock until the rope controller reports a correct pairing, then frees its body and
 * turns on the stopper. The trigger handler asks for that released state to decide whether a lose
 * zone still counts.
 */
#include "items/rock.h"

#include "items/item_util.h"
#include "items/tags.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "linking/rope_controller.h"

namespace vantrel {

void Rock::Start() { StartRoutine(Run()); }

vt::Routine Rock::Run() {
  // With a wrong pairing this never comes true and the rock stays held.
  co_await vt::Until([] { return ItemUtil::RopeFlag(&RopeController::correctPairing); });
  released = true;
  if (rb) rb->bodyType = vt::RigidbodyType2D::Dynamic;
  if (stopRoll) stopRoll->SetEnabled(true);
}

// When a stopper is assigned its enabled state alone decides, so it must start disabled or the
// rock counts as released from the beginning.
bool Rock::Released() const { return stopRoll ? stopRoll->enabled() : released; }

void Rock::OnTriggerEnter2D(vt::Collider2D& other) {
  if (!other.gameObject().CompareTag(Tags::kBoxLose) || Released()) return;
  ItemUtil::LoseWithPose(poseLose);
}

}  // namespace vantrel
