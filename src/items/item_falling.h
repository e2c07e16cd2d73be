// ItemFalling: a body that keeps its rotation locked while it rests and may tumble once it has
// moved; it loses in "BoxLose" and wins in "BoxWin", vanishing either way. The resting position
// is taken 1 s after its first frame, when the level has settled.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vt {
class Collider2D;
}

namespace vantrel {

class Pose;

class ItemFalling : public vt::Component {
 public:
  // Seconds after the first frame at which the resting position is taken.
  static constexpr float kSettleSeconds = 1.0f;
  // Squared distance (world units²) below which the body counts as not having moved.
  static constexpr float kRestEpsilonSq = 9.9999994e-11f;

  // ---- template fields ----
  vt::Ref<Pose> poseLose;

  // ---- runtime state ----
  vt::Vec2 posDefault{};             // the body's x, y at kSettleSeconds
  bool checkFreezeRotation = false;  // posDefault has been taken

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(vt::Collider2D& other) override;
};

}  // namespace vantrel
