/*
 * Couples two gears by angle: Start records the master's z angle, then each active physics step
 * turns the slave by the negated change and records the angle again for the next step.
 */
#include "gears/copy_inverse_rotation.h"

#include "platform/core/math.h"
#include "platform/core/transform.h"

namespace vantrel {

namespace {

float ZDegrees(const GearBase& gear) { return gear.transform().eulerAngles().z; }

}  // namespace

bool CopyInverseRotation::CheckGears() const { return masterGear && slaveGear; }

void CopyInverseRotation::Start() {
  if (const GearBase* master = masterGear.Get()) previousGearARotation = ZDegrees(*master);
}

void CopyInverseRotation::FixedUpdate() {
  if (!IsUpdating || !CheckGears()) return;
  const float current = ZDegrees(*masterGear);
  vt::Transform& slave = slaveGear->transform();
  // With multiplier 2, a master going from 10 to 15 degrees gives a turn of -10.
  const float turn = -((current - previousGearARotation) * rotationMulitplier);
  slave.SetLocalRotation(slave.localRotation() * vt::Quat::AngleAxis(turn, {0.0f, 0.0f, 1.0f}));
  previousGearARotation = ZDegrees(*masterGear);
}

}  // namespace vantrel
