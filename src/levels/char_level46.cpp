/*
 * Launches a body on one contact and ends the level on another, both from a single trigger
 * handler.
 */
#include "levels/char_level46.h"

#include "items/item_util.h"
#include "items/tags.h"
#include "levels/script_util.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace vantrel {

void CharLevel46::OnTriggerEnter2D(vt::Collider2D& other) {
  const vt::GameObject& zone = other.gameObject();
  if (zone.CompareTag(Tags::kSeeSaw)) {
    if (rb) {
      // The body type has to change before the push, because only a dynamic body reacts to forces.
      rb->bodyType = vt::RigidbodyType2D::Dynamic;
      rb->AddForce({0.0f, 0.0f});
      rb->AddForce(kForce);
    }
    if (mc) mc->state().SetAnimation(0, kAnimation, false);
    ScriptUtil::PlayAudioClip(audioClip);
  } else if (zone.CompareTag(Tags::kBoxWin)) {
    if (rb) rb->bodyType = vt::RigidbodyType2D::Static;
    gameObject().SetActive(false);
    ItemUtil::Win();
  }
}

}  // namespace vantrel
