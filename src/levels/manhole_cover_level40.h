// ManholeCoverLevel40: the manhole cover of level 40. When it meets "BoxWin" (2D trigger) the
// water drains: `water`'s local y scale shrinks to 0.15 in 2.5 s; when it has, the level is won,
// and 1.5 s later the level's gears stop.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
class Collider2D;
class GameObject;
}  // namespace vt

namespace vantrel {

class Gear;

class ManholeCoverLevel40 : public vt::Component {
 public:
  static constexpr float kWaterScaleY = 0.15f;      // the drained water's local y scale
  static constexpr float kDrainSeconds = 2.5f;      // default easing
  static constexpr float kStopGearsSeconds = 1.5f;  // from the win to the gears' stop

  // ---- template fields ----
  std::vector<vt::Ref<Gear>> listGear;  // stopped after the win (required, not empty)
  vt::Ref<vt::GameObject> water;        // the water that drains (required)

  void OnTriggerEnter2D(vt::Collider2D& other) override;
};

}  // namespace vantrel
