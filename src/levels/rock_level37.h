// RockLevel37: the rock of level 37, which starts rolling once its holder moves: from then on its
// 3D body (on the rock or its nearest ancestor) is no longer kinematic. Its 2D trigger zones
// decide 0.5 s after the contact ("BoxLose" shows `poseLose` at once) and stop the level's gears
// 1.5 s after that, so they keep turning behind the outcome's first moments.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vt {
class Collider2D;
}

namespace vantrel {

class Gear;
class Pose;

class RockLevel37 : public vt::Component {
 public:
  static constexpr float kDecideSeconds = 0.5f;     // from the zone contact to the outcome
  static constexpr float kStopGearsSeconds = 1.5f;  // from the outcome to the gears' stop
  // Least squared distance (units²) that counts as the holder having moved.
  static constexpr float kMovedSqr = 9.9999994e-11f;

  // ---- template fields ----
  vt::Ref<Pose> poseLose;
  std::vector<vt::Ref<Gear>> listGear;  // stopped after the outcome (required, not empty)

  // ---- runtime state ----
  vt::Vec2 defaultPos;  // the holder's world x, y on the first frame
  bool isRoll = false;  // the holder has moved and the rock rolls

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(vt::Collider2D& other) override;

 private:
  vt::Vec2 HolderPos() const;
  // The outcome `decide` 0.5 s from now, then the gears' stop 1.5 s after it.
  void DecideLater(void (*decide)());
};

}  // namespace vantrel
