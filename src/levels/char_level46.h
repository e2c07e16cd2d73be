// CharLevel46: the character of level 46, thrown off the see-saw. Touching the object tagged
// "SeeSaw" (2D trigger) makes `rb` dynamic, throws it with (100, 450), plays the skeletal
// animation "z-46-win" once on track 0 of `mc` and then `audioClip`. In "BoxWin" it stops
// (`rb` static), vanishes and wins.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "sound/sound_clip.h"

namespace vt {
class Collider2D;
class Rigidbody2D;
class SkeletonAnimation;
}  // namespace vt

namespace vantrel {

class CharLevel46 : public vt::Component {
 public:
  // The throw, newtons in the physics system's default force mode.
  static constexpr vt::Vec2 kForce{100.0f, 450.0f};
  static constexpr const char* kAnimation = "z-46-win";

  // ---- template fields ----
  vt::Ref<vt::Rigidbody2D> rb;
  vt::Ref<vt::SkeletonAnimation> mc;
  SoundClip audioClip;

  void OnTriggerEnter2D(vt::Collider2D& other) override;
};

}  // namespace vantrel
