// CopyInverseRotation: turns a driven gear opposite to a driving gear every physics step, by the
// master's turn since the last step times `rotationMulitplier`, so a gear train turns without
// relying on touching teeth. Angles are the raw z rotation in [0, 360) degrees, not unwrapped.
#pragma once

#include "gears/gear_base.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vantrel {

class CopyInverseRotation : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<GearBase> masterGear;    // the driving gear
  vt::Ref<GearBase> slaveGear;     // the driven gear (best without a dynamic body of its own)
  float rotationMulitplier = 1.0f; // slave degrees per master degree
  bool IsUpdating = true;          // coupling active

  // Both gears are set.
  bool CheckGears() const;

  void Start() override;
  void FixedUpdate() override;

 private:
  float previousGearARotation = 0.0f;  // the master's z rotation at the previous step, degrees
};

}  // namespace vantrel
