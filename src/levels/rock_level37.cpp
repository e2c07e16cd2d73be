/*
 * Start records where the holder stands, and Update compares against that until the rock rolls or
 * the level is decided. The zone contacts run on their own timers and do not depend on the roll.
 */
#include "levels/rock_level37.h"

#include "base/task_util.h"
#include "items/item_util.h"
#include "items/tags.h"
#include "levels/script_util.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics3d/rigidbody.h"

namespace vantrel {

vt::Vec2 RockLevel37::HolderPos() const {
  const vt::Transform* holder = transform().parent();
  // Without a holder the recorded position is returned, so Update measures a distance of zero and
  // the rock stays still.
  if (holder == nullptr) return defaultPos;
  const vt::Vec3 p = holder->position();
  return {p.x, p.y};
}

void RockLevel37::Start() { defaultPos = HolderPos(); }

void RockLevel37::Update() {
  if (isRoll || ItemUtil::IsDecided()) return;
  const vt::Vec2 d = HolderPos() - defaultPos;
  // The limit is a squared distance, about 0.00001 units: a move of 0.001 gives 0.000001 and
  // passes.
  if (d.x * d.x + d.y * d.y < kMovedSqr) return;
  isRoll = true;
  if (auto* body = gameObject().GetComponentInParent<vt::Rigidbody>()) body->isKinematic = false;
}

void RockLevel37::DecideLater(void (*decide)()) {
  TaskUtil::Delay(*this, [this, decide] {
    decide();
    // Started inside the first delay's callback, so the gears stop 2 s after the contact.
    TaskUtil::Delay(*this, [this] { ScriptUtil::StopGears(listGear); }, kStopGearsSeconds);
  }, kDecideSeconds);
}

void RockLevel37::OnTriggerEnter2D(vt::Collider2D& other) {
  const vt::GameObject& zone = other.gameObject();
  if (zone.CompareTag(Tags::kBoxLose)) {
    ItemUtil::StorePoseLose(poseLose);
    DecideLater(&ItemUtil::Lose);
  } else if (zone.CompareTag(Tags::kBoxWin)) {
    DecideLater(&ItemUtil::Win);
  }
}

}  // namespace vantrel
