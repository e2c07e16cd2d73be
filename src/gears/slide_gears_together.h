// SlideGearsTogether: places gear B at meshing distance from gear A — their centres end the sum
// of their effective radii apart (each the outer radius moved `slideFactor` of the way to the tip
// radius, scaled by the gear's x scale), B moving along the line through both centres.
#pragma once

#include "gears/gear.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vantrel {

class SlideGearsTogether : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<Gear> gearA;
  vt::Ref<Gear> gearB;
  float slideFactor = 0.25f;  // 0: outer radii touch, 1: tip radii touch; outside 0..1 extrapolates
  bool liveUpdate = false;    // kept for the design tool

  // Both gears are set.
  bool CheckGears() const;
  // Moves gearB (A stays).
  static void SlideGears(Gear& gearA, Gear& gearB, float slideFactor);
  // SlideGears with this component's gears and factor, when both are set.
  void Slide();

 private:
  // Effective radius of a gear for meshing, in its parent's units.
  static float GetMaxDistance(const Gear& gear, float slideFactor);
};

}  // namespace vantrel
