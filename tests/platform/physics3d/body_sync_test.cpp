// Rigid bodies and their transforms: dynamic bodies write their pose back, kinematic bodies
// follow their transform by velocity, code moves are honoured, axis locks hold, forces act.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics3d_world.h"
#include "platform/physics3d/rigidbody.h"

namespace vt {
namespace {

// Each test builds its own Scene, so nothing carries over between them. Objects are placed through
// their Transform, the scene is stepped with Frame, and then the pose and velocity are read back
// and compared with hand-calculated motion. Several tests run one frame before they move or push
// anything, so that the change is measured against a body that has already been stepped. Gravity
// is set to zero where the expected speed must come from the move or the force alone.
constexpr float kFrame = 1.0f / 60.0f;

// Rounds to the nearest whole frame, because the float quotient can land just below an integer and
// a plain cast would then lose a frame: 0.5 s gives 30 frames, 3 s gives 180.
void RunSeconds(Scene& scene, float seconds) {
  int frames = static_cast<int>(std::lround(seconds / kFrame));
  for (int i = 0; i < frames; ++i) scene.Frame(kFrame);
}

// Returns the body rather than the object, since tests reach the transform and the collider
// through it. The position is set before the components are added, so the body starts where the
// test wants it.
Rigidbody& MakeBall(Scene& scene, const std::string& name, Vec3 position, float radius = 0.5f) {
  GameObject& go = scene.CreateObject(name);
  go.transform().SetPosition(position);
  go.AddComponent<SphereCollider>().radius = radius;
  return go.AddComponent<Rigidbody>();
}

// The box is 1 high and centred at y = -0.5, so its top face lies at y = 0. It has no Rigidbody,
// which makes it a static collider.
GameObject& MakeGround(Scene& scene) {
  GameObject& go = scene.CreateObject("ground");
  go.transform().SetPosition({0, -0.5f, 0});
  go.AddComponent<BoxCollider>().size = {20, 1, 20};
  return go;
}

TEST(BodySyncTest, DynamicBodyFallsAndWritesItsPoseBack) {
  Scene scene;
  Rigidbody& ball = MakeBall(scene, "ball", {0, 10, 0});
  RunSeconds(scene, 1.0f);
  // One second of free fall: 4.9 units down, 9.81 units/s.
  EXPECT_NEAR(ball.transform().position().y, 10.0f - 4.9f, 0.15f);
  EXPECT_NEAR(ball.velocity().y, -9.81f, 0.2f);
  EXPECT_FLOAT_EQ(ball.transform().position().x, 0.0f);
}

TEST(BodySyncTest, DynamicBodyComesToRestOnAStaticCollider) {
  Scene scene;
  MakeGround(scene);
  Rigidbody& ball = MakeBall(scene, "ball", {0, 3, 0});
  // The ball drops 2.5 units before it touches, which takes about 0.7 s, so more than 2 s remain
  // for it to settle.
  RunSeconds(scene, 3.0f);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
  EXPECT_LT(ball.velocity().Length(), 0.05f);
}

TEST(BodySyncTest, KinematicBodyReachesItsTransformByVelocityAndPushes) {
  Scene scene;
  scene.GetOrAddSystem<Physics3DWorld>().SetGravity({0, 0, 0});
  Rigidbody& pusher = MakeBall(scene, "pusher", {0, 0, 0});
  pusher.isKinematic = true;
  // Both radii are 0.5, so a gap of 0.2 separates the surfaces and the pusher closes it after
  // about four moves of 0.05.
  Rigidbody& ball = MakeBall(scene, "ball", {1.2f, 0, 0});
  scene.Frame(0.02f);
  // Moved by its transform 0.05 per step: 2.5 units per second.
  for (int i = 1; i <= 20; ++i) {
    pusher.transform().SetPosition({0.05f * static_cast<float>(i), 0, 0});
    scene.Frame(0.02f);
  }
  EXPECT_NEAR(pusher.velocity().x, 2.5f, 1e-3f);
  EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-5f) << "a kinematic body stays on its transform";
  EXPECT_GT(ball.velocity().x, 1.0f) << "the kinematic body pushed the dynamic one";
  // The pusher ends at x = 1 and the surfaces cannot be closer than 0.5 + 0.5, so the ball must be
  // near x = 2 or beyond. The bound of 1.9 leaves room for slight overlap in the contact.
  EXPECT_GT(ball.transform().position().x, 1.9f);
}

TEST(BodySyncTest, MovingADynamicBodysTransformPlacesItAndKeepsItsVelocity) {
  Scene scene;
  scene.GetOrAddSystem<Physics3DWorld>().SetGravity({0, 0, 0});
  Rigidbody& ball = MakeBall(scene, "ball", {0, 0, 0});
  ball.SetVelocity({1, 0, 0});
  scene.Frame(0.02f);
  ball.transform().SetPosition({5, 5, 0});
  scene.Frame(0.02f);
  // The new place plus one step at the kept speed: 5 + 1 * 0.02. If the jump were turned into a
  // velocity, as for a kinematic body, the speed would be about 249 instead of 1.
  EXPECT_NEAR(ball.transform().position().x, 5.02f, 1e-4f);
  EXPECT_NEAR(ball.transform().position().y, 5.0f, 1e-4f);
  EXPECT_NEAR(ball.velocity().x, 1.0f, 1e-4f);
}

TEST(BodySyncTest, ChildBodyFollowsAMovedParent) {
  Scene scene;
  scene.GetOrAddSystem<Physics3DWorld>().SetGravity({0, 0, 0});
  GameObject& parent = scene.CreateObject("parent");
  GameObject& child = scene.CreateObject("child", &parent.transform());
  child.AddComponent<SphereCollider>();
  Rigidbody& rb = child.AddComponent<Rigidbody>();
  rb.isKinematic = true;
  scene.Frame(0.02f);
  // Only the parent is moved. The child's local position stays the same, so its body has to notice
  // the change in world position.
  parent.transform().SetPosition({3, 0, 0});
  scene.Frame(0.02f);
  EXPECT_NEAR(rb.velocity().x, 150.0f, 0.1f) << "3 units in one 0.02 s step";
  // A vertical cast through x = 3 shows that the collider itself arrived there, not just that a
  // velocity was reported.
  auto hit = Physics3DWorld::Of(scene).Linecast({3, 5, 0}, {3, -5, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->gameObject(), &child);
}

TEST(BodySyncTest, AxisLocksHoldAgainstForces) {
  Scene scene;
  Rigidbody& ball = MakeBall(scene, "ball", {0, 0, 0});
  ball.constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation;
  scene.Frame(0.02f);
  for (int i = 0; i < 30; ++i) {
    // The force acts off centre, so it pushes along z and also gives a torque, at first (25, -25,
    // 0). Both locks are therefore under load in every step.
    ball.AddForceAtPosition({0, 0, 50}, {0.5f, 0.5f, 0});
    scene.Frame(0.02f);
  }
  EXPECT_FLOAT_EQ(ball.transform().position().z, 0.0f);
  EXPECT_LT(Quat::Angle(ball.transform().rotation(), Quat::Identity()), 1e-3f);
  // About 0.6 s of free fall is roughly 1.8 units, well past the bound.
  EXPECT_LT(ball.transform().position().y, -1.0f) << "the unlocked axis still falls";
}

struct ForceCase {
  const char* label;
  ForceMode mode;
  float amount;
  float expectedSpeed;  // after one 0.02 s step, mass 2
};

// Named by its label in test output.
void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.label; }

class ForceModeTest : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityAsTheModeSays) {
  Scene scene;
  scene.GetOrAddSystem<Physics3DWorld>().SetGravity({0, 0, 0});
  Rigidbody& ball = MakeBall(scene, "ball", {0, 0, 0});
  // With a mass other than 1, the modes that divide by mass give different results from those that
  // do not.
  ball.mass = 2.0f;
  scene.Frame(0.02f);
  ball.AddForce({GetParam().amount, 0, 0}, GetParam().mode);
  scene.Frame(0.02f);
  EXPECT_NEAR(ball.velocity().x, GetParam().expectedSpeed, 1e-4f);
}

// Force: 10 / 2 * 0.02 = 0.1. Acceleration leaves out the mass: 10 * 0.02 = 0.2. Impulse leaves
// out the time: 1 / 2 = 0.5. VelocityChange leaves out both and adds 3 directly.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.0f, 0.1f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 10.0f, 0.2f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 1.0f, 0.5f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 3.0f, 3.0f}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(BodySyncTest, KinematicBodyLetGoStartsFallingFromRest) {
  Scene scene;
  Rigidbody& ball = MakeBall(scene, "ball", {0, 0, 0});
  ball.isKinematic = true;
  RunSeconds(scene, 0.5f);
  EXPECT_FLOAT_EQ(ball.transform().position().y, 0.0f);
  ball.AddForce({0, 100, 0}, ForceMode::Impulse);  // ignored: not dynamic
  ball.isKinematic = false;
  RunSeconds(scene, 0.5f);
  // Half a second from rest is about 1.23 units down. Speed gathered from gravity while kinematic,
  // or a stored impulse, would miss this by far more than the tolerance.
  EXPECT_NEAR(ball.transform().position().y, -0.5f * 9.81f * 0.25f, 0.1f);
}

TEST(BodySyncTest, DisabledBodyLeavesTheWorldAndItsCollidersTurnStatic) {
  Scene scene;
  Rigidbody& ball = MakeBall(scene, "ball", {0, 0, 0});
  scene.Frame(0.02f);
  auto& world = Physics3DWorld::Of(scene);
  EXPECT_EQ(world.bodyCount(), 1);
  ball.SetEnabled(false);
  // The count drops as soon as the component is disabled, with no frame in between.
  EXPECT_EQ(world.bodyCount(), 0);
  Vec3 before = ball.transform().position();
  RunSeconds(scene, 0.5f);
  EXPECT_EQ(ball.transform().position(), before);
  EXPECT_EQ(ball.GetComponent<SphereCollider>()->attachedRigidbody(), nullptr);
  // The collider outlives its body in the world, so a cast through the old place still hits it.
  EXPECT_TRUE(world.Linecast(before + Vec3{-2, 0, 0}, before + Vec3{2, 0, 0}).has_value());
}

}  // namespace
}  // namespace vt
