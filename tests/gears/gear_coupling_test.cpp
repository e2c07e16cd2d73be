// Rotation coupling between gears and sliding gears to meshing distance.
#include <gtest/gtest.h>

#include <cmath>

#include "gear_scene.h"
#include "gears/copy_inverse_rotation.h"
#include "gears/slide_gears_together.h"
#include "platform/core/log.h"

namespace vantrel::gears_test {
namespace {

// The expected turn is -(to - from) * multiplier with no unwrapping: 0 to 10 with multiplier 2
// gives -20, and 355 to 5 with 0.5 gives -(-350) * 0.5 = 175.
struct TurnCase {
  float from;        // master's start angle, degrees
  float to;          // its angle after one step
  float multiplier;
  float slaveTurn;   // expected turn of the slave, degrees
};

// Two default gears with a coupling on a third object. Both TEST_P and TEST_F use this fixture, so
// SetUp and the helpers must not call GetParam, which has no value in the TEST_F cases.
class Coupling : public GearScene, public ::testing::WithParamInterface<TurnCase> {
 protected:
  void SetUp() override {
    master = &Add({}, {-2.0f, 0.0f, 0.0f});
    slave = &Add({}, {2.0f, 0.0f, 0.0f});
    coupling = &scene.CreateObject("Coupling").AddComponent<CopyInverseRotation>();
    coupling->masterGear = master;
    coupling->slaveGear = slave;
  }
  void SetMaster(float degrees) { master->transform().SetEulerAngles({0.0f, 0.0f, degrees}); }
  float SlaveZ() const { return slave->transform().eulerAngles().z; }
  // One physics step (0.02 s) and no more.
  void Step() { scene.Frame(0.02f); }

  // The scene owns these objects; the fixture only points at them, from SetUp on.
  Gear* master = nullptr;
  Gear* slave = nullptr;
  CopyInverseRotation* coupling = nullptr;
};

TEST_P(Coupling, SlaveTurnsByTheRawDifferenceTimesTheMultiplier) {
  const TurnCase& c = GetParam();
  coupling->rotationMulitplier = c.multiplier;
  SetMaster(c.from);
  Step();  // the first frame takes the master's angle
  // Taken after the first step, so only the turn made by the second step is measured.
  const vt::Quat before = slave->transform().rotation();
  SetMaster(c.to);
  Step();
  const vt::Quat expected = before * vt::Quat::AngleAxis(c.slaveTurn, {0.0f, 0.0f, 1.0f});
  const vt::Quat got = slave->transform().rotation();
  // The absolute dot product is used because q and -q are the same rotation, and a turn of 350
  // degrees can come out with the opposite sign. A result within 1e-5 of 1 allows about half a
  // degree of error.
  EXPECT_NEAR(std::fabs(got.x * expected.x + got.y * expected.y + got.z * expected.z + got.w * expected.w), 1.0f, 1e-5f)
      << "slave at " << SlaveZ();
}

INSTANTIATE_TEST_SUITE_P(Turns, Coupling,
                         ::testing::Values(TurnCase{0.0f, 10.0f, 1.0f, -10.0f}, TurnCase{0.0f, 10.0f, 2.0f, -20.0f},
                                           TurnCase{30.0f, 20.0f, 1.0f, 10.0f},
                                           // Crossing 0/360 is not unwrapped: 355 -> 5 is -350 * m.
                                           TurnCase{355.0f, 5.0f, 1.0f, 350.0f},
                                           TurnCase{355.0f, 5.0f, 0.5f, 175.0f}));

TEST_F(Coupling, CrossingZeroWithMultiplierOneStillEndsWhereTheSmallTurnWould) {
  SetMaster(355.0f);
  Step();
  SetMaster(5.0f);
  Step();
  // The raw turn is +350, which is the same pose as -10. Adding 360 before fmod brings a negative
  // reading into 0 .. 360.
  EXPECT_NEAR(std::fmod(SlaveZ() + 360.0f, 360.0f), 350.0f, 1e-3f);
}

TEST_F(Coupling, NothingTurnsWhileOffOrWithAGearMissingAndThePreviousAngleIsKept) {
  SetMaster(0.0f);
  Step();
  coupling->IsUpdating = false;
  SetMaster(10.0f);
  Step();
  EXPECT_NEAR(SlaveZ(), 0.0f, 1e-4f);
  coupling->IsUpdating = true;
  coupling->slaveGear = nullptr;
  EXPECT_FALSE(coupling->CheckGears());
  Step();
  // Neither the step while off nor the one without a slave may store the master's 10 degrees. The
  // next turn is then -(15 - 0) = -15, read as 345; a stored 10 would give 355.
  coupling->slaveGear = slave;
  SetMaster(15.0f);
  Step();
  // Measured from the last angle it took (0), not from 10.
  EXPECT_NEAR(SlaveZ(), 345.0f, 1e-3f);
}

TEST_F(GearScene, TwoDefaultGearsSlideToTwoPointFiveFiveApart) {
  for (float start : {5.0f, 1.0f}) {
    SCOPED_TRACE(start);
    Gear& a = Add({}, {0.0f, 1.0f, 0.0f});
    // (0.6, 0.8) has length 1, so `start` is the starting distance: from 5 the gears must close
    // up, from 1 they must move apart, and both end at the same distance.
    Gear& b = Add({}, {start * 0.6f, 1.0f + start * 0.8f, 0.0f});
    vt::LogCapture log;
    SlideGearsTogether::SlideGears(a, b, 0.25f);
    EXPECT_EQ(log.CountLevel(vt::LogLevel::Warning), 0);
    EXPECT_EQ(a.transform().position(), (vt::Vec3{0.0f, 1.0f, 0.0f}));
    const vt::Vec3 d = b.transform().position() - a.transform().position();
    // For two default gears the distance grows by 0.6 per unit of factor and is 3.0, tip to tip,
    // at factor 1. At 0.25 that leaves 3.0 - 0.75 * 0.6 = 2.55.
    EXPECT_NEAR(d.Length(), 2.55f, 1e-5f);
    EXPECT_NEAR(d.x / d.Length(), 0.6f, 1e-5f) << "along the line through both centres";
  }
}

TEST_F(GearScene, NonUniformScaleWarnsAndSlidesByTheXScale) {
  Gear& a = Add();
  Gear& b = Add({}, {10.0f, 0.0f, 0.0f});
  b.transform().SetLocalScale({2.0f, 1.0f, 1.0f});
  SlideGearsTogether& slide = scene.CreateObject("Slide").AddComponent<SlideGearsTogether>();
  slide.gearA = &a;
  slide.gearB = &b;
  slide.slideFactor = 1.0f;
  vt::LogCapture log;
  slide.Slide();
  // One warning, since only b is scaled unevenly.
  EXPECT_EQ(log.Count("Performing SlideGearsTogether::GetMaxDistance on gear with non-uniform scale, the result may be ugly."), 1);
  // Factor 1 puts tip against tip: 1.5 for a, and 1.5 * 2 for b by its x scale.
  EXPECT_NEAR(b.transform().position().x, 1.5f + 3.0f, 1e-5f);
  // A factor beyond 1 extrapolates past the tips.
  b.transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  // One unit of factor past the tips adds 0.6 to the 3.0, giving 3.6.
  SlideGearsTogether::SlideGears(a, b, 2.0f);
  EXPECT_NEAR(b.transform().position().x, 3.6f, 1e-5f);
}

}  // namespace
}  // namespace vantrel::gears_test
