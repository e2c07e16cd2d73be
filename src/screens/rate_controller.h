// RateController: decides after a won level whether to offer the rating popup. It is offered
// after the wins of levels 5, 15 and 50, once per level, until the player has pressed "rate".
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vantrel {

class RatePopup;

class RateController : public vt::Component {
 public:
  static constexpr const char* HasRateKey = "HasRateKey";
  static constexpr const char* RateLevelKey = "RateLevelKey";
  // Seconds between the check and the popup opening.
  static constexpr float kOpenDelaySeconds = 0.5f;

  // The single controller; set when the component is created.
  static vt::Ref<RateController> instance;

  // ---- template fields ----
  vt::Ref<RatePopup> ratePopup;

  RateController();

  // Saved: the player has pressed the rate button.
  static bool HasRate();
  static void SetHasRate(bool value);
  // Saved: the level number at which the popup was last offered (0: never).
  static int RateLevel();
  static void SetRateLevel(int value);

  // Whether the popup is due when the current level (already the next one after a win) is
  // `level`: it follows the win of 5, 15 or 50, was not offered at it or later, and the player
  // has not rated yet.
  static bool IsDue(int level);

  // Called by the win popup a moment after it opened: offers the popup when due.
  void CheckRateStatus();

  void OnDestroy() override;
};

}  // namespace vantrel
