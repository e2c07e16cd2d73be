// RatePopup: the popup asking the player to rate the game. It grows in, may be closed only a
// moment after it has opened, and its rate button sends the player to the store page.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
class GameObject;
}

namespace vantrel {

class RatePopup : public vt::Component {
 public:
  // Seconds of the grow-in, and the wait after it before the popup may be closed.
  static constexpr float kOpenSeconds = 0.5f;
  static constexpr float kCloseDelaySeconds = 0.5f;

  // ---- template fields ----
  vt::Ref<vt::GameObject> container;  // the panel; local scale 0 while closed

  // ---- runtime state ----
  bool allowClickClose = false;  // the popup may be closed

  void OnOpen();
  void Show() { OnOpen(); }
  // The close button; ignored until the popup may be closed.
  void OnClose();
  // The rate button: remembered for good, the store page opened, then OnClose.
  void OnRateButtonClick();
};

}  // namespace vantrel
