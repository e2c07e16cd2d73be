// ItemHang: an item the player must hang on the rope. A wrapping hang rope that is a winning
// pair swaps the item for a prepared picture of it hanging (`ropeHangFake`) and wins; a
// straight hang rope releases the two hinges that hold it and lets the rope ends fall, and the
// item then loses the level if it drops into "BoxLose", taking the rope with it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vt {
class Collider;
class Collider2D;
class GameObject;
class HingeJoint2D;
}  // namespace vt

namespace vantrel {

class Pose;

class ItemHang : public vt::Component {
 public:
  // Seconds from the rope check to the win test, from a "BoxLose" contact to the loss, and from
  // the loss to hiding the item and the rope.
  static constexpr float kWinCheckSeconds = 0.01f;
  static constexpr float kBoxLoseDelaySeconds = 0.25f;
  static constexpr float kHideDelaySeconds = 0.01f;

  // ---- template fields ----
  vt::Ref<Pose> poseLose;                  // lose picture for "BoxLose"
  vt::Ref<vt::GameObject> ropeHangFake;    // the item hanging on the rope: first frame and after a win
  vt::Ref<vt::HingeJoint2D> hingeJoint2D1; // the two joints that hold the item
  vt::Ref<vt::HingeJoint2D> hingeJoint2D2;
  vt::Ref<vt::Collider> colliderElevate;   // extra collider, off until the rope pair is checked

  void Start() override;
  void OnTriggerEnter2D(vt::Collider2D& other) override;

 private:
  vt::Routine Falling();
  vt::Routine FallingFail();
  vt::Routine ShowColliderElevate();
  void HideWithRope();
};

}  // namespace vantrel
