/*
 * Takes a resting position after a delay, then watches each frame for the body to leave it and
 * unlocks rotation; separately, trigger zones end the level.
 */
#include "items/item_falling.h"

#include "base/task_util.h"
#include "items/item_util.h"
#include "items/tags.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace vantrel {

void ItemFalling::Start() {
  TaskUtil::Delay(*this, [this] {
    checkFreezeRotation = true;
    posDefault = transform().position().xy();
  }, kSettleSeconds);
}

void ItemFalling::Update() {
  if (!checkFreezeRotation) return;
  auto* body = GetComponent<vt::Rigidbody2D>();
  // Once rotation is unlocked the body is no longer compared with its resting position.
  if (body == nullptr || !body->freezeRotation()) return;
  const vt::Vec2 offset = transform().position().xy() - posDefault;
  // Squares are compared, so the limit is a move of about 0.00001 units.
  if (offset.x * offset.x + offset.y * offset.y < kRestEpsilonSq) return;
  // Clears only the rotation bit; other constraints stay.
  body->constraints &= ~static_cast<uint32_t>(vt::kFreezeRotation);
}

void ItemFalling::OnTriggerEnter2D(vt::Collider2D& other) {
  const vt::GameObject& zone = other.gameObject();
  if (zone.CompareTag(Tags::kBoxLose)) {
    ItemUtil::LoseWithPose(poseLose);
    gameObject().SetActive(false);
  }
  if (zone.CompareTag(Tags::kBoxWin)) {
    ItemUtil::Win();
    gameObject().SetActive(false);
  }
}

}  // namespace vantrel
