// ItemTNTLevel16: one of the two charges of level 16, which blow up together. The first charge
// to touch an object tagged "TNT16" (2D trigger) while its partner is still intact goes off for
// both: it marks itself, hides the first child of both charges, switches off both 2D colliders,
// shows `boom` and plays its clip. A charge touched after its partner went off does nothing.
// No outcome is declared here: `boom` carries what the level needs.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "sound/sound_clip.h"

namespace vt {
class Collider2D;
class GameObject;
}  // namespace vt

namespace vantrel {

class ItemTNTLevel16 : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<ItemTNTLevel16> partner;  // the other charge (required)
  vt::Ref<vt::GameObject> boom;     // the explosion, shown when the charges go off; may be empty
  SoundClip audioClip;

  // ---- runtime state ----
  bool isDetected = false;  // this charge set off the explosion

  void OnTriggerEnter2D(vt::Collider2D& other) override;

 private:
  static void HideFirstChild(vt::Component& charge);
  static void SwitchOffCollider(vt::Component& charge);
};

}  // namespace vantrel
