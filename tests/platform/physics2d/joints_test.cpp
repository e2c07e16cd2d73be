// 2D joints: a hinge motor turns its body at the motor's speed; weld and spring joints hold
// under gravity; joints come back with their bodies.
#include <gtest/gtest.h>

#include <cmath>

#include "contact_recorder.h"
#include "platform/physics2d/joint2d.h"

namespace vt::test {
namespace {

GameObject& Wheel(Scene& scene, Vec2 at) {
  GameObject& go = scene.CreateObject("Wheel");
  go.transform().SetPosition({at.x, at.y, 0.0f});
  AddBody(go, RigidbodyType2D::Dynamic);
  go.AddComponent<CircleCollider2D>().radius = 0.5f;
  return go;
}

class HingeMotorTest : public ::testing::TestWithParam<float> {};

TEST_P(HingeMotorTest, TurnsTheBodyAtTheMotorSpeed) {
  const float speed = GetParam();  // degrees per second
  Scene scene;
  GameObject& wheel = Wheel(scene, {2, 3});
  auto& hinge = wheel.AddComponent<HingeJoint2D>();
  hinge.useMotor = true;
  hinge.motor = {speed, 1000.0f};
  RunFrames(scene, 60);  // 50 steps: 1 s
  auto& rb = *wheel.GetComponent<Rigidbody2D>();
  EXPECT_TRUE(hinge.isBuilt());
  EXPECT_NEAR(rb.angularVelocity(), speed, 0.5f);
  EXPECT_NEAR(hinge.jointSpeed(), speed, 0.5f);
  // Turned by about the speed over the second, counter-clockwise for positive speeds.
  EXPECT_NEAR(rb.rotation(), speed, std::fabs(speed) * 0.05f);
  EXPECT_NEAR(hinge.jointAngle(), rb.rotation(), 0.01f);
  EXPECT_NEAR(std::remainder(wheel.transform().eulerAngles().z - speed, 360.0f), 0.0f, std::fabs(speed) * 0.05f);
  // Pinned at the anchor: gravity does not move it.
  EXPECT_NEAR(wheel.transform().position().x, 2.0f, 0.01f);
  EXPECT_NEAR(wheel.transform().position().y, 3.0f, 0.01f);

  // Motor off: the wheel keeps spinning freely (only its angular drag slows it).
  hinge.useMotor = false;
  RunFrames(scene, 6);
  EXPECT_NEAR(rb.angularVelocity(), speed, std::fabs(speed) * 0.05f);
  rb.angularDrag = 50.0f;
  RunFrames(scene, 60);
  EXPECT_NEAR(rb.angularVelocity(), 0.0f, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, HingeMotorTest, ::testing::Values(90.0f, -180.0f));

TEST(JointsTest, HingeToAnotherBodyWithAnchorOffCentre) {
  Scene scene;
  GameObject& post = scene.CreateObject("Post");
  AddBody(post, RigidbodyType2D::Static);
  AddBox(post, {0.2f, 0.2f});
  GameObject& bar = scene.CreateObject("Bar");
  bar.transform().SetPosition({1, 0, 0});
  AddBody(bar, RigidbodyType2D::Dynamic);
  AddBox(bar, {2.0f, 0.1f});
  auto& hinge = bar.AddComponent<HingeJoint2D>();
  hinge.connectedBody = post.GetComponent<Rigidbody2D>();
  hinge.anchor = {-1, 0};  // the bar's left end
  scene.Frame(0.02f);
  EXPECT_NEAR(hinge.connectedAnchor.x, 0.0f, 1e-5f);  // computed to meet the anchor
  RunFrames(scene, 180);
  // A pendulum about (0, 0): its centre stays 1 unit from the pivot and ends up below it.
  Vec3 p = bar.transform().position();
  EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 1.0f, 0.02f);
  EXPECT_LT(p.y, -0.3f);
}

TEST(JointsTest, FixedJointHoldsBodiesTogetherAndToTheWorld) {
  Scene scene;
  GameObject& held = Wheel(scene, {0, 5});
  held.AddComponent<FixedJoint2D>();  // welded to the world where it is
  GameObject& carrier = scene.CreateObject("Carrier");
  carrier.transform().SetPosition({3, 5, 0});
  AddBody(carrier, RigidbodyType2D::Dynamic);
  AddBox(carrier, {1, 1});
  GameObject& rider = Wheel(scene, {4, 5});
  rider.SetName("Rider");
  rider.AddComponent<FixedJoint2D>().connectedBody = carrier.GetComponent<Rigidbody2D>();
  RunFrames(scene, 60);
  EXPECT_NEAR(held.transform().position().x, 0.0f, 0.01f);
  EXPECT_NEAR(held.transform().position().y, 5.0f, 0.01f);
  // The pair falls together, the rider one unit to the right of the carrier, not turning.
  Vec3 c = carrier.transform().position();
  Vec3 r = rider.transform().position();
  EXPECT_LT(c.y, 1.0f);
  EXPECT_NEAR(r.x - c.x, 1.0f, 0.01f);
  EXPECT_NEAR(r.y - c.y, 0.0f, 0.01f);
  EXPECT_NEAR(std::remainder(carrier.GetComponent<Rigidbody2D>()->rotation(), 360.0f), 0.0f, 0.5f);
}

struct SpringCase {
  const char* name;
  float frequency;
  float expectedLength;  // rest length plus the sag m g / k (k = m (2 pi f)^2)
};

class SpringTest : public ::testing::TestWithParam<SpringCase> {};

TEST_P(SpringTest, HangingBodySettlesAtTheRestLengthPlusItsSag) {
  const SpringCase& c = GetParam();
  Scene scene;
  GameObject& bob = Wheel(scene, {0, -2});
  auto& spring = bob.AddComponent<SpringJoint2D>();
  spring.connectedAnchor = {0, 0};
  spring.autoConfigureConnectedAnchor = false;
  spring.autoConfigureDistance = true;  // 2, the starting distance
  spring.frequency = c.frequency;
  spring.dampingRatio = 1.0f;
  RunFrames(scene, 360);
  EXPECT_NEAR(spring.distance, 2.0f, 1e-4f);
  Vec3 p = bob.transform().position();
  EXPECT_NEAR(p.x, 0.0f, 0.01f);
  EXPECT_NEAR(-p.y, c.expectedLength, 0.02f);
  EXPECT_LT(std::fabs(bob.GetComponent<Rigidbody2D>()->velocity().y), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Springs, SpringTest,
                         ::testing::Values(SpringCase{"soft", 2.0f, 2.0f + 9.81f / (4.0f * kPi * kPi * 4.0f)},
                                           SpringCase{"rod", 0.0f, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JointsTest, MovingTheWorldAnchorDragsTheBody) {
  Scene scene;
  Physics2DWorld::Of(scene).SetGravity({0, 0});
  GameObject& bob = Wheel(scene, {0, 0});
  auto& spring = bob.AddComponent<SpringJoint2D>();
  spring.autoConfigureDistance = false;
  spring.distance = 0.0f;
  spring.frequency = 5.0f;
  spring.dampingRatio = 1.0f;
  RunFrames(scene, 2);
  spring.connectedAnchor = {3, 1};
  RunFrames(scene, 120);
  EXPECT_NEAR(bob.transform().position().x, 3.0f, 0.05f);
  EXPECT_NEAR(bob.transform().position().y, 1.0f, 0.05f);
}

TEST(JointsTest, JointWaitsForItsBodyAndComesBackWithIt) {
  Scene scene;
  GameObject& wheel = Wheel(scene, {0, 0});
  auto& hinge = wheel.AddComponent<HingeJoint2D>();
  auto& rb = *wheel.GetComponent<Rigidbody2D>();
  EXPECT_FALSE(hinge.isBuilt());  // built by the next step
  scene.Frame(0.02f);
  EXPECT_TRUE(hinge.isBuilt());
  EXPECT_EQ(Physics2DWorld::Of(scene).jointCount(), 1);
  {
    QuietLog quiet;
    LogCapture capture;
    rb.SetEnabled(false);
    EXPECT_FALSE(hinge.isBuilt());
    RunFrames(scene, 3);
    EXPECT_EQ(capture.Count("HingeJoint2D on 'Wheel': its Rigidbody2D is not in the physics world; the joint waits"), 1);
  }
  rb.SetEnabled(true);
  RunFrames(scene, 30);
  EXPECT_TRUE(hinge.isBuilt());
  EXPECT_NEAR(wheel.transform().position().y, 0.0f, 0.01f);  // held again, did not fall
  hinge.SetEnabled(false);
  EXPECT_EQ(Physics2DWorld::Of(scene).jointCount(), 0);
  RunFrames(scene, 30);
  EXPECT_LT(wheel.transform().position().y, -0.5f);
}

TEST(JointsTest, ConnectedBodySwitchedOffIsHeldByNothingQuietlyUntilItComesBack) {
  Scene scene;
  GameObject& hook = Wheel(scene, {0, 0});
  hook.GetComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Static;
  GameObject& lamp = Wheel(scene, {0, -1});
  auto& hinge = hook.AddComponent<HingeJoint2D>();
  hinge.connectedBody = lamp.GetComponent<Rigidbody2D>();
  scene.Frame(0.02f);
  ASSERT_TRUE(hinge.isBuilt());
  LogCapture capture;
  lamp.SetActive(false);  // an item hidden on purpose
  RunFrames(scene, 3);
  EXPECT_FALSE(hinge.isBuilt());
  EXPECT_EQ(capture.CountLevel(LogLevel::Warning), 0);
  lamp.SetActive(true);
  RunFrames(scene, 60);
  EXPECT_TRUE(hinge.isBuilt());
  EXPECT_NEAR(lamp.transform().position().y, -1.0f, 0.1f);  // held again, did not fall
}

}  // namespace
}  // namespace vt::test
