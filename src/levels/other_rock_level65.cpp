/*
 * Each frame the holder of `rootPoint` is clamped between two limits, and that clamp ends once the
 * holder itself carries the `Level` component. Presses and collisions are handled apart from it
 * and share no state with it.
 */
#include "levels/other_rock_level65.h"

#include "game/level.h"
#include "items/item_util.h"
#include "items/tags.h"
#include "levels/script_util.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collision2d.h"

namespace vantrel {

void OtherRockLevel65::Update() {
  if (!rootPoint) return;
  vt::Transform* holder = rootPoint->parent();
  if (holder == nullptr) return;
  const bool loose = holder->gameObject().GetComponent<Level>() != nullptr;
  if (leftLimited && !loose && holder->position().x <= leftLimited->position().x) {
    // The whole position is written: with the limit at -2, a holder at -2.3 goes to x -2, takes
    // `rootPoint`'s y and gets z 0.
    holder->SetPosition({leftLimited->position().x, rootPoint->position().y, 0.0f});
  }
  // The holder's x is read again: the left clamp may just have moved it.
  if (rightLimited && !loose && holder->position().x >= rightLimited->position().x) {
    holder->SetPosition({rightLimited->position().x, rootPoint->position().y, 0.0f});
  }
}

void OtherRockLevel65::OnMouseDown() { ScriptUtil::DropIntoLevel(gameObject()); }

void OtherRockLevel65::OnCollisionEnter2D(const vt::Collision2D& collision) {
  const vt::GameObject* other = collision.gameObject();
  if (other != nullptr && other->CompareTag(Tags::kBoxLose)) ItemUtil::LoseWithPose(poseLose);
}

}  // namespace vantrel
