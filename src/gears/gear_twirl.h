// GearTwirl: on a turning gear; switches its hinge motor on or off on request (for bindings made
// in the level template).
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics2d/joint2d.h"

namespace vantrel {

class GearTwirl : public vt::Component {
 public:
  void Run();
  void Stop();

  void Start() override;

 private:
  vt::Ref<vt::HingeJoint2D> hingeJoint2D_;
};

}  // namespace vantrel
