// BoomLevel24: the charge of level 24. In a "BoxWin" or "BoxLose" zone (2D trigger) it plays its
// clip and vanishes; the win zone wins, the lose zone loses with `poseLose`.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "sound/sound_clip.h"

namespace vt {
class Collider2D;
}

namespace vantrel {

class Pose;

class BoomLevel24 : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<Pose> poseLose;
  SoundClip audioClip;  // the bang; may be empty

  void OnTriggerEnter2D(vt::Collider2D& other) override;
};

}  // namespace vantrel
