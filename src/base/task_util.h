// TaskUtil: the game's standard delayed call and its rounding helper.
#pragma once

#include "base/callback.h"
#include "platform/core/routine.h"

namespace vt {
class Component;
}

namespace vantrel {

class TaskUtil {
 public:
  // Runs `action` once, `seconds` of scaled game time later, on the main thread, as a routine
  // owned by `component`: if its object is destroyed or deactivated first, the action never
  // runs. A zero delay still waits for a later frame. A null action does nothing.
  static vt::RoutineHandle Delay(vt::Component& component, Callback action, float seconds);

  // Rounds to `digits` decimals in single precision; exact halves go to the even neighbour.
  static float Round(float value, int digits);
};

}  // namespace vantrel
