/*
 * Frees a body to fall when the rope turns out wrong, and lets the zones that body meets decide
 * the level.
 */
#include "levels/char_level25.h"

#include "items/item_util.h"
#include "items/tags.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "linking/rope_controller.h"

namespace vantrel {

void CharLevel25::Start() {
  rb = GetComponent<vt::Rigidbody2D>();
  StartRoutine(Run());
}

vt::Routine CharLevel25::Run() {
  co_await vt::Until([] { return ItemUtil::RopeFlag(&RopeController::isCheckedRope); });
  co_await vt::Seconds(kDelaySeconds);
  // The pairing is read after the delay, not at the rope check, so the flag's value at that later
  // moment counts.
  if (!ItemUtil::RopeFlag(&RopeController::correctPairing) && rb) rb->bodyType = vt::RigidbodyType2D::Dynamic;
}

void CharLevel25::OnTriggerEnter2D(vt::Collider2D& other) {
  const vt::GameObject& zone = other.gameObject();
  if (zone.CompareTag(Tags::kBoxWin)) {
    ItemUtil::Win();
  } else if (zone.CompareTag(Tags::kBoxLose)) {
    ItemUtil::LoseWithPose(poseLose);
  }
}

}  // namespace vantrel
