// ActiveTrapLazeLevel99: the starter of level 99's sliding trap: a body tagged "Player" touching
// it (2D trigger) sets the trap sliding.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
class Collider2D;
}

namespace vantrel {

class TrapLazeLevel99;

class ActiveTrapLazeLevel99 : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<TrapLazeLevel99> lazeLevel99;  // the trap it starts (required)

  void OnTriggerEnter2D(vt::Collider2D& other) override;
};

}  // namespace vantrel
