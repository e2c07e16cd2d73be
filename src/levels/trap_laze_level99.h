// TrapLazeLevel99: the sliding trap of level 99. `Active()` slides `parent` 1.5 units to the
// right of where it stood on the first frame, in 2 s at constant speed (a second call starts
// the slide again from where it is, towards the same place). "BoxWin" (2D trigger) plays
// `audioClip` and wins.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/tween/tween.h"
#include "sound/sound_clip.h"

namespace vt {
class Collider2D;
class Transform;
}  // namespace vt

namespace vantrel {

class TrapLazeLevel99 : public vt::Component {
 public:
  static constexpr float kSlideDistance = 1.5f;  // world units to the right
  static constexpr float kSlideSeconds = 2.0f;

  // ---- template fields ----
  vt::Ref<vt::Transform> parent;  // what slides (required)
  SoundClip audioClip;

  // ---- runtime state ----
  float defaultX = 0.0f;  // world x of `parent` on the first frame

  void Active();

  void Start() override;
  void OnTriggerEnter2D(vt::Collider2D& other) override;

 private:
  vt::Tween slide_;
};

}  // namespace vantrel
