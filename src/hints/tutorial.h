// Tutorial: a hand that shows the player the gesture to make: it appears on a start point, then
// slides along a drawn line, over and over, until the player acts. A level starts it shortly
// after the level starts and hides it as soon as a rope is linked.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vt {
class GameObject;
class LineRenderer;
class SpriteRenderer;
class Transform;
}  // namespace vt

namespace vantrel {

class Tutorial : public vt::Component {
 public:
  // Seconds of the steps of one pass: growing unseen, pressing down while appearing, sliding
  // per point of the line, fading out, resting before the next pass.
  static constexpr float kGrowSeconds = 0.5f;
  static constexpr float kPressSeconds = 0.5f;
  static constexpr float kSecondsPerPoint = 0.05f;
  static constexpr float kFadeOutSeconds = 0.25f;
  static constexpr float kRestSeconds = 1.25f;
  static constexpr float kGrownScale = 1.5f;

  // ---- template fields ----
  vt::Ref<vt::GameObject> hand;            // the hand picture
  vt::Ref<vt::SpriteRenderer> handSprite;  // its sprite; the alpha is animated
  vt::Ref<vt::Transform> startPoint;       // where the hand appears
  vt::Ref<vt::LineRenderer> line;          // the path; its points are the hand's waypoints

  // ---- runtime state ----
  bool completeCycle = false;  // the current pass has finished

  // World positions of the path line's points, in order (empty without a line).
  std::vector<vt::Vec3> PathArray() const;

  // Starts one more tutorial loop.
  void ShowTutorial();
  // Shows the hand and starts one more loop.
  void EnableHand();
  // Hides the hand; the loop goes on showing nothing.
  void DisableHand();

  // ---- lifecycle ----
  // The hand waits invisible on the start point.
  void Start() override;
  // Hidden tutorials stop their hand's tweens with their loops.
  void OnDisable() override;

 private:
  vt::Routine RunTutorial();
  void StartPass();
  void ResetHand();
};

}  // namespace vantrel
