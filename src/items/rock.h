// Rock: a rock that a correct pairing sets rolling. Until then it is held (its body not
// dynamic, its stopper collider off) and loses the level if it reaches "BoxLose"; once
// released, "BoxLose" no longer matters.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vt {
class BoxCollider2D;
class Collider2D;
class Rigidbody2D;
}  // namespace vt

namespace vantrel {

class Pose;

class Rock : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<vt::Rigidbody2D> rb;         // non-dynamic until released
  vt::Ref<vt::BoxCollider2D> stopRoll; // disabled until released
  vt::Ref<Pose> poseLose;

  void Start() override;
  void OnTriggerEnter2D(vt::Collider2D& other) override;

 private:
  vt::Routine Run();
  // Released by a correct pairing (the stopper is on; without a stopper, the own flag says so).
  bool Released() const;

  bool released = false;
};

}  // namespace vantrel
