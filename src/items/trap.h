// Trap: an obstacle the rope must not cross. Its object carries a 3D collider on the layer
// "Trap"; the rope controller casts the dragged rope's pieces against that layer and calls
// Attacked() on the first hit. A losing trap shows its hit look at once, hides the rope 0.25 s
// later and loses the level 1 s after the hit; a non-losing one drops `rbAction` instead.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "sound/sound_clip.h"

namespace vt {
class GameObject;
class Rigidbody2D;
}  // namespace vt

namespace vantrel {

class Pose;

class Trap : public vt::Component {
 public:
  // Seconds from the hit to the rope vanishing, and from then to the hidden objects and loss.
  static constexpr float kHideRopeSeconds = 0.25f;
  static constexpr float kFinishSeconds = 0.75f;

  // ---- template fields ----
  vt::Ref<vt::GameObject> trapBefore;  // look before the hit; may be empty
  vt::Ref<vt::GameObject> trapAfter;   // look after the hit; may be empty
  vt::Ref<Pose> poseLose;              // lose picture
  SoundClip audioClip;                 // hit sound; empty: the sound manager's common trap sound
  std::vector<vt::Ref<vt::GameObject>> hide;  // hidden 1 s after the hit, in list order
  bool isLoseImmediate = true;         // true: the hit loses; false: it only releases rbAction
  vt::Ref<vt::Rigidbody2D> rbAction;   // body a non-losing hit makes dynamic

  // The rope crossed this trap (called once per level by the rope controller, which has
  // already ended the drag).
  void Attacked();

 private:
  static void HideRope();
  void HideObjects();
};

}  // namespace vantrel
