/*
 * One trigger handler throws the rock at the see-saw or wins at the win zone, and leaves other
 * tags alone.
 */
#include "levels/rock_level65.h"

#include "items/item_util.h"
#include "items/tags.h"
#include "levels/script_util.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace vantrel {

void RockLevel65::OnTriggerEnter2D(vt::Collider2D& other) {
  const vt::GameObject& zone = other.gameObject();
  if (zone.CompareTag(Tags::kSeeSaw)) {
    if (rb) {
      // Forces move dynamic bodies, so the type has to change before the throw's force is added.
      rb->bodyType = vt::RigidbodyType2D::Dynamic;
      rb->AddForce({0.0f, 0.0f});
      rb->AddForce(kForce);
    }
    if (audioClip) ScriptUtil::PlayAudioClip(audioClip);
  } else if (zone.CompareTag(Tags::kBoxWin)) {
    ItemUtil::Win();
  }
}

}  // namespace vantrel
