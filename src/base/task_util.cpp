/*
 * Starts a routine on a component to run a callback after a wait, and rounds floats by scaling
 * with a power of ten.
 */
#include "base/task_util.h"

#include <cmath>

#include "platform/core/component.h"

namespace vantrel {

namespace {
// Parameters are copied into the coroutine frame, so nothing dangles while it waits.
vt::Routine DelayRoutine(Callback action, float seconds) {
  co_await vt::Seconds(seconds);
  if (action) action();
}
}  // namespace

vt::RoutineHandle TaskUtil::Delay(vt::Component& component, Callback action, float seconds) {
  return component.StartRoutine(DelayRoutine(std::move(action), seconds));
}

float TaskUtil::Round(float value, int digits) {
  float p = std::pow(10.0f, static_cast<float>(digits));
  float x = value * p;
  float fraction = x - std::trunc(x);
  float whole;
  if (fraction == 0.5f || fraction == -0.5f) {
    float lower = std::floor(x);
    float upper = std::ceil(x);
    // Exactly one neighbour is even, so if the lower is odd the upper wins: 2.5 gives 2, 3.5 gives
    // 4, and -2.5 (lower -3) gives -2.
    whole = std::fmod(lower, 2.0f) == 0.0f ? lower : upper;
  } else if (x >= 0.0f) {
    whole = std::floor(x + 0.5f);
  } else {
    whole = std::ceil(x - 0.5f);
  }
  return whole / p;
}

}  // namespace vantrel
