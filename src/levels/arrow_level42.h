// ArrowLevel42: the arrow of level 42 (3D), shot as soon as the rope check has happened: its
// collider stays off until then, then the body is set free and pushed with (-300, 100, 0) and
// `audioClip` plays. "BoxWin" (3D trigger) wins.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "sound/sound_clip.h"

namespace vt {
class Collider;
class Rigidbody;
}  // namespace vt

namespace vantrel {

class ArrowLevel42 : public vt::Component {
 public:
  static constexpr vt::Vec3 kForce{-300.0f, 100.0f, 0.0f};

  // ---- template fields ----
  SoundClip audioClip;

  // ---- runtime state ----
  vt::Ref<vt::Rigidbody> rb;  // its own 3D body, taken on the first frame
  vt::Ref<vt::Collider> col;  // its own 3D collider, off until the shot

  void Start() override;
  void OnTriggerEnter(vt::Collider& other) override;
};

}  // namespace vantrel
