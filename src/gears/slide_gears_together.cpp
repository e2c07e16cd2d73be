/*
 * Slide checks both references and passes them to SlideGears, which moves B until the centre
 * distance equals the sum of the two effective radii.
 */
#include "gears/slide_gears_together.h"

#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace vantrel {

bool SlideGearsTogether::CheckGears() const { return gearA && gearB; }

float SlideGearsTogether::GetMaxDistance(const Gear& gear, float slideFactor) {
  const vt::Vec3 scale = gear.transform().localScale();
  // Only the x scale is used below, so a different y scale just logs a warning.
  if (scale.x != scale.y) {
    vt::Log::Warning("Performing SlideGearsTogether::GetMaxDistance on gear with non-uniform scale, the result may be ugly.");
  }
  const GearStructure g = gear.GetStructure();
  const float outer = g.outerRadius * scale.x;
  const float tip = g.tipRadius * scale.x;
  // Radii 1.2 and 1.5 with factor 0.25 and scale 1 give 1.275.
  return outer + (tip - outer) * slideFactor;
}

void SlideGearsTogether::SlideGears(Gear& gearA, Gear& gearB, float slideFactor) {
  const vt::Vec3 d = gearA.transform().position() - gearB.transform().position();
  // Positive closes a gap, negative pushes B away: two such gears 3 apart move B by 0.45 towards
  // A.
  const float move = d.Length() - GetMaxDistance(gearA, slideFactor) - GetMaxDistance(gearB, slideFactor);
  // Two gears on one centre have no line to slide along; B stays.
  gearB.transform().SetPosition(gearB.transform().position() + d.Normalized() * move);
}

void SlideGearsTogether::Slide() {
  if (CheckGears()) SlideGears(*gearA, *gearB, slideFactor);
}

}  // namespace vantrel
