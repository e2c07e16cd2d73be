// GearBoom: on a part of a gear puzzle that must not turn. As soon as its object is rotated
// (more than about 0.16 degrees from the identity) it blows up once: sound, broken look, and the
// level is lost with its picture.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "sound/sound_clip.h"

namespace vt {
class GameObject;
}

namespace vantrel {

class Pose;

class GearBoom : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<Pose> poseLose;
  vt::Ref<vt::GameObject> boonBefore;  // the intact look
  vt::Ref<vt::GameObject> boonAfter;   // the broken look
  SoundClip audioClip;

  // ---- runtime state ----
  bool isExploded = false;

  void Update() override;
};

}  // namespace vantrel
