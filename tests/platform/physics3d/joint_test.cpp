// 3D joints: a hinge holds its anchor and turns about its axis, its motor drives the body the
// right way round at the set speed, a fixed joint carries the connected body along.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/joint.h"
#include "platform/physics3d/physics3d_world.h"
#include "platform/physics3d/rigidbody.h"

namespace vt {
namespace {

// Keeps expected warnings out of the test output (captures still see them).
struct QuietLog {
  QuietLog() : saved(Log::GetEcho()) { Log::SetEcho(Log::Echo::Silent); }
  ~QuietLog() { Log::SetEcho(saved); }
  Log::Echo saved;
};

constexpr float kFrame = 1.0f / 60.0f;

void RunSeconds(Scene& scene, float seconds) {
  int frames = static_cast<int>(std::lround(seconds / kFrame));
  for (int i = 0; i < frames; ++i) scene.Frame(kFrame);
}

GameObject& MakeBody(Scene& scene, const char* name, Vec3 position) {
  GameObject& go = scene.CreateObject(name);
  go.transform().SetPosition(position);
  go.AddComponent<BoxCollider>().size = {0.4f, 0.4f, 0.4f};
  go.AddComponent<Rigidbody>();
  return go;
}

TEST(JointTest, HingeToTheWorldIsAPendulumAboutItsAnchor) {
  Scene scene;
  GameObject& bob = MakeBody(scene, "bob", {1, 0, 0});
  auto& hinge = bob.AddComponent<HingeJoint>();
  hinge.anchor = {-1, 0, 0};  // the world origin
  hinge.axis = {0, 0, 1};
  float lowest = 0.0f;
  for (int i = 0; i < 120; ++i) {
    scene.Frame(kFrame);
    Vec3 p = bob.transform().position();
    EXPECT_NEAR(p.Length(), 1.0f, 0.02f) << "frame " << i;
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    lowest = std::min(lowest, p.y);
  }
  EXPECT_TRUE(hinge.isBuilt());
  EXPECT_LT(lowest, -0.95f) << "it swung down through the bottom";
  EXPECT_NEAR(hinge.connectedAnchor.x, 0.0f, 1e-4f) << "auto-configured to the world point";
}

TEST(JointTest, HingeMotorTurnsCounterClockwiseForAPositiveSpeedAboutZ) {
  Scene scene;
  Physics3DWorld::Of(scene).SetGravity({0, 0, 0});
  GameObject& wheel = MakeBody(scene, "wheel", {0, 0, 0});
  auto& hinge = wheel.AddComponent<HingeJoint>();
  hinge.axis = {0, 0, 1};
  hinge.useMotor = true;
  hinge.motor.targetVelocity = 90.0f;
  hinge.motor.force = 100.0f;
  RunSeconds(scene, 1.0f);
  Rigidbody* rb = wheel.GetComponent<Rigidbody>();
  EXPECT_NEAR(rb->angularVelocity().z, 90.0f * kDegToRad, 0.02f);
  EXPECT_NEAR(hinge.velocity(), 90.0f, 1.0f);
  EXPECT_NEAR(wheel.transform().rotation().ZDegrees(), 90.0f, 5.0f);
  EXPECT_NEAR(wheel.transform().position().Length(), 0.0f, 1e-3f);

  hinge.useMotor = false;  // switched off: the wheel coasts (no drag about the hinge)
  hinge.motor.targetVelocity = 0.0f;
  RunSeconds(scene, 0.2f);
  EXPECT_GT(rb->angularVelocity().z, 1.0f);
}

TEST(JointTest, HingeLimitsStopTheTurn) {
  Scene scene;
  GameObject& flap = MakeBody(scene, "flap", {1, 0, 0});
  auto& hinge = flap.AddComponent<HingeJoint>();
  hinge.anchor = {-1, 0, 0};
  hinge.axis = {0, 0, 1};
  hinge.useLimits = true;
  hinge.limits = {-30.0f, 30.0f};
  RunSeconds(scene, 2.0f);
  float angleDown = std::atan2(flap.transform().position().y, flap.transform().position().x) * kRadToDeg;
  EXPECT_NEAR(angleDown, -30.0f, 3.0f);
}

TEST(JointTest, FixedJointCarriesTheConnectedBody) {
  Scene scene;
  Physics3DWorld::Of(scene).SetGravity({0, 0, 0});
  GameObject& a = MakeBody(scene, "a", {0, 0, 0});
  GameObject& b = MakeBody(scene, "b", {1, 0, 0});
  auto& joint = a.AddComponent<FixedJoint>();
  joint.connectedBody = b.GetComponent<Rigidbody>();
  scene.Frame(kFrame);
  a.GetComponent<Rigidbody>()->AddForce({0, 5, 0}, ForceMode::VelocityChange);
  RunSeconds(scene, 0.5f);
  Vec3 pa = a.transform().position();
  Vec3 pb = b.transform().position();
  // The kick went to one end of the pair: the pair's centre rises at 2.5 units/s and the pair
  // turns, but b stays where it was in a's frame.
  EXPECT_NEAR((pa.y + pb.y) * 0.5f, 1.25f, 0.05f);
  Vec3 local = a.transform().InverseTransformPoint(pb);
  EXPECT_NEAR(local.x, 1.0f, 0.03f);
  EXPECT_NEAR(local.y, 0.0f, 0.03f);
  EXPECT_NEAR(local.z, 0.0f, 0.03f);
  EXPECT_EQ(Physics3DWorld::Of(scene).jointCount(), 1);
  b.SetActive(false);
  scene.Frame(kFrame);
  EXPECT_EQ(Physics3DWorld::Of(scene).jointCount(), 0) << "not built while its connected body is away";
}

TEST(JointTest, JointWithoutABodyOnItsObjectIsRefusedWithALogLine) {
  LogCapture log;
  QuietLog quiet;
  Scene scene;
  GameObject& go = scene.CreateObject("loose");
  go.AddComponent<HingeJoint>();
  scene.Frame(kFrame);
  scene.Frame(kFrame);
  EXPECT_EQ(log.Count("Joint on 'loose': needs a Rigidbody"), 1);
  EXPECT_EQ(Physics3DWorld::Of(scene).jointCount(), 0);
}

}  // namespace
}  // namespace vt
