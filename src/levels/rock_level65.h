// RockLevel65: the rock of level 65, thrown off the see-saw. Touching the object tagged "SeeSaw"
// (2D trigger) makes `rb` dynamic, throws it with (-300, 350) and plays `audioClip` when it is
// set; "BoxWin" wins.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "sound/sound_clip.h"

namespace vt {
class Collider2D;
class Rigidbody2D;
}  // namespace vt

namespace vantrel {

class RockLevel65 : public vt::Component {
 public:
  // The throw, newtons in the physics system's default force mode.
  static constexpr vt::Vec2 kForce{-300.0f, 350.0f};

  // ---- template fields ----
  vt::Ref<vt::Rigidbody2D> rb;
  SoundClip audioClip;  // may be empty

  void OnTriggerEnter2D(vt::Collider2D& other) override;
};

}  // namespace vantrel
