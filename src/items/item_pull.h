// ItemPull: the falling rules shared by every pulled item — a body that sits below a linked
// point of a pull pair and that the rope either carries away or lets drop. By itself it only
// reacts to the rope check: a straight rope, or a check that did not put the item under a rope
// end, drops it (or loses the level when the item may not fall).
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vt {
class Collider;
class Rigidbody2D;
}  // namespace vt

namespace vantrel {

class Pose;

class ItemPull : public vt::Component {
 public:
  // Seconds from the rope check to the item's drop (or loss).
  static constexpr float kFallDelaySeconds = 0.5f;

  // ---- template fields ----
  bool isPulled = false;  // read by the rope controller: true keeps the carrying rope end kinematic
  vt::Ref<Pose> poseLose; // lose picture when this item loses the level
  vt::Ref<vt::Collider> colliderElevate;  // extra collider, off until a pull pair is recognised
  bool allowFalling = true;            // false: an item the rope did not take loses instead of falling
  bool failingWithLinkedPoint = false; // true: a straight rope drops the item with its rope end

  // ---- runtime state ----
  bool falling = false;  // released to fall; set once, never reset (a couple's partner reads it)

  // The item's own 2D body (found on the first frame).
  vt::Rigidbody2D* body() const { return rb.Get(); }

  // ---- lifecycle ----
  // Finds the body, starts the falling routines and switches colliderElevate off. Subclasses
  // that add to it run this first.
  void Start() override;

 protected:
  // Lets the item fall: its body becomes dynamic.
  void MakeDynamic();

  vt::Ref<vt::Rigidbody2D> rb;

 private:
  vt::Routine FallingFail();
  vt::Routine FallingFail2();
  vt::Routine ShowColliderElevate();
};

}  // namespace vantrel
