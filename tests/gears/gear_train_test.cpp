// Gears in the real 2D physics: decomposed outlines that mesh, a motor on a hinge driving a second
// gear through its teeth, and a coupled pair that turns without touching.
#include <gtest/gtest.h>

#include <cmath>

#include "gear_scene.h"
#include "gears/copy_inverse_rotation.h"
#include "gears/slide_gears_together.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/joint2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/rigidbody2d.h"

namespace vantrel::gears_test {
namespace {

class Train : public GearScene {
 protected:
  // A dynamic gear on a hinge to the world at `at`.
  Gear& Hinged(vt::Vec3 at) {
    Gear& g = Add({}, at, true);
    g.AddHingeJoint2D();
    return g;
  }
  // Total turn of a body since the last call, degrees (unwrapped frame by frame).
  static float Turned(const Gear& g, float& last) {
    float now = g.transform().eulerAngles().z;
    float d = now - last;
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    last = now;
    return d;
  }
};

TEST_F(Train, OutlineDecomposesIntoConvexPiecesThatCoverTheRing) {
  Gear& g = Add();
  Frames(3);
  auto& world = vt::Physics2DWorld::Of(scene);
  const auto& pieces = g.C_EC2D_()->pieces();
  EXPECT_GT(pieces.size(), 12u);
  EXPECT_EQ(g.C_EC2D_()->shapeCount(), static_cast<int>(pieces.size()));
  for (const auto& p : pieces) EXPECT_LE(p.points.size(), 8u);
  EXPECT_NE(world.OverlapPointFirst({0.85f, 0.2f}), nullptr) << "in the ring";
  EXPECT_NE(world.OverlapPointFirst({1.3f * std::cos(0.26f), 1.3f * std::sin(0.26f)}), nullptr) << "in tooth 0";
  EXPECT_EQ(world.OverlapPointFirst({0.2f, 0.1f}), nullptr) << "the axle hole is empty";
  EXPECT_EQ(world.OverlapPointFirst({1.35f * std::cos(0.0f), 1.35f * std::sin(0.0f)}), nullptr) << "between two teeth";
}

TEST_F(Train, MotorGearTurnsItsNeighbourThroughTheTeeth) {
  Gear& driver = Hinged({-1.3f, 0.0f, 0.0f});
  Gear& driven = Hinged({1.3f, 0.0f, 0.0f});
  // Mesh them: B slid to 2.55 from A, then turned half a tooth so its teeth sit in A's gaps.
  SlideGearsTogether::SlideGears(driver, driven, 0.25f);
  driven.transform().SetEulerAngles({0.0f, 0.0f, 15.0f});
  driver.AddHingeJoint2D(vt::JointMotor2D{.motorSpeed = 90.0f, .maxMotorTorque = 500.0f});
  Frames(2);
  float lastA = driver.transform().eulerAngles().z, lastB = driven.transform().eulerAngles().z;
  float turnedA = 0.0f, turnedB = 0.0f;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    turnedA += Turned(driver, lastA);
    turnedB += Turned(driven, lastB);
  }
  // Two seconds at 90 degrees per second, the driven gear the other way round by about as much.
  EXPECT_GT(turnedA, 120.0f);
  EXPECT_LT(turnedB, -0.6f * turnedA);
  EXPECT_GT(turnedB, -1.4f * turnedA);
  // Both stay on their hinges.
  EXPECT_NEAR(driven.transform().position().x, driver.transform().position().x + 2.55f, 0.05f);
}

TEST_F(Train, ApartTheMotorGearTurnsAlone) {
  Gear& driver = Hinged({-3.0f, 0.0f, 0.0f});
  Gear& idle = Hinged({3.0f, 0.0f, 0.0f});
  driver.AddHingeJoint2D(vt::JointMotor2D{.motorSpeed = 90.0f, .maxMotorTorque = 500.0f});
  Frames(60);
  EXPECT_NEAR(idle.transform().eulerAngles().z, 0.0f, 0.5f);
}

TEST_F(Train, CoupledPairTurnsWithoutTouching) {
  Gear& master = Hinged({-3.0f, 0.0f, 0.0f});
  master.AddHingeJoint2D(vt::JointMotor2D{.motorSpeed = 60.0f, .maxMotorTorque = 500.0f});
  Gear& slave = Add({}, {3.0f, 0.0f, 0.0f});
  slave.gameObject().AddComponent<vt::Rigidbody2D>().bodyType = vt::RigidbodyType2D::Kinematic;
  auto& couple = scene.CreateObject("Couple").AddComponent<CopyInverseRotation>();
  couple.masterGear = &master;
  couple.slaveGear = &slave;
  couple.rotationMulitplier = 2.0f;
  Frames(2);
  float lastM = master.transform().eulerAngles().z, lastS = slave.transform().eulerAngles().z;
  float turnedM = 0.0f, turnedS = 0.0f;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    turnedM += Turned(master, lastM);
    turnedS += Turned(slave, lastS);
  }
  EXPECT_GT(turnedM, 40.0f);
  EXPECT_NEAR(turnedS, -2.0f * turnedM, 2.0f);
}

TEST_F(Train, GearPlacedByCodeKeepsItsWorldPin) {
  Gear& g = Hinged({0.0f, 0.0f, 0.0f});
  Frames(3);
  g.transform().SetPosition({2.0f, 1.0f, 0.0f});
  Frames(30);
  EXPECT_NEAR(g.transform().position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(g.transform().position().y, 1.0f, 1e-3f) << "held by its hinge where it was put, not pulled back";
}

}  // namespace
}  // namespace vantrel::gears_test
