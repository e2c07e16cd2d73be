/*
 * Makes one explosion out of two linked charges, using their flags to tell whether the partner has
 * gone off.
 */
#include "levels/item_tnt_level16.h"

#include "items/tags.h"
#include "levels/script_util.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"

namespace vantrel {

void ItemTNTLevel16::OnTriggerEnter2D(vt::Collider2D& other) {
  if (!other.gameObject().CompareTag(Tags::kTNT16)) return;
  // If A goes off first, A is marked, and a later contact of B stops here.
  if (!partner || partner->isDetected) return;
  isDetected = true;
  ItemTNTLevel16& mate = *partner;
  HideFirstChild(*this);
  HideFirstChild(mate);
  SwitchOffCollider(*this);
  SwitchOffCollider(mate);
  ScriptUtil::SetActive(boom, true);
  ScriptUtil::PlayAudioClip(audioClip);
}

void ItemTNTLevel16::HideFirstChild(vt::Component& charge) {
  vt::Transform& t = charge.transform();
  // A charge without children is left as it is, since there is no child 0 to fetch.
  if (t.childCount() > 0) t.GetChild(0)->gameObject().SetActive(false);
}

void ItemTNTLevel16::SwitchOffCollider(vt::Component& charge) {
  if (auto* collider = charge.gameObject().GetComponent<vt::Collider2D>()) collider->SetEnabled(false);
}

}  // namespace vantrel
