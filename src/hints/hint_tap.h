// HintTap: the tapping hand of a level's hint. While the hint is shown the hand grows unseen,
// appears as it presses down to its normal size, holds still and starts over: one tap every
// 1.75 s. The hint's other sprites fade in to half opacity each time the hint is shown.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vt {
class GameObject;
class SpriteRenderer;
}  // namespace vt

namespace vantrel {

class HintTap : public vt::Component {
 public:
  // Seconds of each step of a tap: growing unseen, pressing down while appearing, holding.
  static constexpr float kGrowSeconds = 0.5f;
  static constexpr float kPressSeconds = 0.5f;
  static constexpr float kHoldSeconds = 0.75f;
  // Scale the hand grows to before it presses down to 1.
  static constexpr float kGrownScale = 1.5f;
  // Opacity the other sprites fade in to, and the seconds it takes.
  static constexpr float kSpritesAlpha = 0.5f;
  static constexpr float kSpritesFadeSeconds = 0.25f;

  // ---- template fields ----
  vt::Ref<vt::GameObject> hand;                     // the hand picture
  vt::Ref<vt::SpriteRenderer> handSprite;           // its sprite; the alpha is animated
  std::vector<vt::Ref<vt::SpriteRenderer>> sprites; // markers that fade in with the hint

  // ---- runtime state ----
  bool completeCycle = false;  // the current tap has finished

  // ---- lifecycle ----
  // Resets the sprites: the hand invisible, the markers fading in.
  void OnEnable() override;
  // Starts the tap loop.
  void Start() override;

 private:
  vt::Routine HandTap();
  void StartTap();
};

}  // namespace vantrel
