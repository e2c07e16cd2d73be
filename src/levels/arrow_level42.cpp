/*
 * Takes the arrow's 3D body and collider on the first frame, hands both to the shared throw
 * routine, and wins when the arrow touches the win zone.
 */
#include "levels/arrow_level42.h"

#include "items/item_util.h"
#include "items/tags.h"
#include "levels/script_util.h"
#include "levels/thrown_body.h"
#include "platform/core/game_object.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"

namespace vantrel {

void ArrowLevel42::Start() {
  rb = GetComponent<vt::Rigidbody>();
  col = GetComponent<vt::Collider>();
  if (col) col->SetEnabled(false);
  // Needs rb and col already filled in, as both are passed on here; the callback plays the clip.
  StartRoutine(ThrownBody::Throw(rb, col, 0.0f, kForce, [this] { ScriptUtil::PlayAudioClip(audioClip); }));
}

void ArrowLevel42::OnTriggerEnter(vt::Collider& other) {
  if (other.gameObject().CompareTag(Tags::kBoxWin)) ItemUtil::Win();
}

}  // namespace vantrel
