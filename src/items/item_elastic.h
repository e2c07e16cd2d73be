// ItemElastic: an item simulated with 3D physics that an elastic pair sets free. With a correct
// pairing it is released 0.5 s after the rope check (optionally after a quick turn), takes its
// won look `delayShowWin` seconds later and wins 1 s after that; otherwise it is released only
// if it no longer hangs at a linked point. A 3D "BoxLose" zone loses the level.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vt {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace vt

namespace vantrel {

class Pose;

class ItemElastic : public vt::Component {
 public:
  // Seconds from the rope check to the release, of the turn, from the won look to the win, and
  // from a loss to the item vanishing.
  static constexpr float kReleaseDelaySeconds = 0.5f;
  static constexpr float kRotateSeconds = 0.25f;
  static constexpr float kWinAfterLookSeconds = 1.0f;
  static constexpr float kHideDelaySeconds = 0.01f;

  // ---- template fields ----
  vt::Ref<Pose> poseLose;            // lose picture for "BoxLose"
  vt::Ref<vt::Rigidbody> rb;         // the item's body; kinematic until released
  vt::Ref<vt::GameObject> objBe;     // normal look; may be empty
  vt::Ref<vt::GameObject> objWin;    // won look; may be empty
  float delayShowWin = 0.0f;         // seconds from the decision to the won look, >= 0
  bool isRotate = false;             // turn the item before releasing it
  float angle = 0.0f;                // degrees about z that the turn reaches
  bool allowDetectBoxLose = true;    // react to "BoxLose" zones

  void Start() override;
  void OnTriggerEnter(vt::Collider& other) override;

 private:
  vt::Routine Falling();
  void Release();

  vt::Ref<vt::Collider> col;  // the item's own collider (first frame), off until the rope check
};

}  // namespace vantrel
