// BaseButton: the common feel of a UI button press: a click sound and a quick grow-and-return
// of the button (kStepSeconds each way), after which the button's action runs. Presses during
// the animation are ignored.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/ui_event.h"

namespace vantrel {

class BaseButton : public vt::Component {
 public:
  // Seconds of each half of the press animation (grow, then return).
  static constexpr float kStepSeconds = 0.05f;

  // ---- template fields ----
  vt::UIEvent completedAnimCallback;  // the button's action, run once the animation has ended
  float percentScale = 110.0f;        // size at the top of the animation, percent of the scale
  bool isSound = true;                // click sound on press

  // ---- runtime state ----
  bool isAnimRun = false;  // a press animation is running

  // The press handler bound in the scene.
  void ButtonClick();
};

}  // namespace vantrel
