// 2D bodies and their transforms: dynamic poses written back, kinematic bodies driven by
// velocity, axis locks, forces, re-parenting, collisions, and bad input refused with a log line.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "contact_recorder.h"
#include "platform/core/log.h"

namespace vt::test {
namespace {

TEST(BodiesTest, DynamicBodyWritesItsPoseBackKeepingZAndTilt) {
  Scene scene;
  GameObject& box = scene.CreateObject("Box");
  box.transform().SetPosition({1.0f, 10.0f, 3.5f});
  box.transform().SetEulerAngles({0.0f, 30.0f, 0.0f});  // tilted about y, as 3D art may be
  auto& rb = AddBody(box, RigidbodyType2D::Dynamic);
  AddBox(box, {1, 1});
  rb.SetAngularVelocity(90.0f);
  RunFrames(scene, 30);  // 25 steps, 0.5 s
  Vec3 p = box.transform().position();
  EXPECT_NEAR(p.y, 10.0f - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_FLOAT_EQ(p.z, 3.5f);
  EXPECT_NEAR(p.x, rb.position().x, 1e-5f);
  Vec3 e = box.transform().eulerAngles();
  EXPECT_NEAR(e.y, 30.0f, 0.01f);
  EXPECT_NEAR(std::remainder(e.z - rb.rotation(), 360.0f), 0.0f, 0.01f);
  EXPECT_NEAR(rb.rotation(), 45.0f, 1.0f);  // angular drag 0.05/s barely slows it

  // Moving a dynamic body's transform from code places the body there.
  box.transform().SetPosition({-4.0f, 20.0f, 3.5f});
  scene.Frame(0.02f);  // one step
  EXPECT_NEAR(rb.position().x, -4.0f, 1e-4f);
  EXPECT_NEAR(rb.position().y, 20.0f, 0.15f);  // placed there, keeping its fall speed
}

TEST(BodiesTest, KinematicBodyFollowsItsParentByVelocityAndPushesDynamicBodies) {
  Scene scene;
  GameObject& parent = scene.CreateObject("Parent");
  GameObject& paddle = scene.CreateObject("Paddle", &parent.transform());
  auto& rb = AddBody(paddle, RigidbodyType2D::Kinematic);
  AddBox(paddle, {0.5f, 2.0f});
  GameObject& ball = scene.CreateObject("Ball");
  ball.transform().SetPosition({1.0f, 0.0f, 0.0f});
  AddBody(ball, RigidbodyType2D::Dynamic).gravityScale = 0.0f;
  ball.AddComponent<CircleCollider2D>().radius = 0.25f;
  RunFrames(scene, 2);
  parent.transform().SetPosition({0.1f, 0.0f, 0.0f});
  scene.Frame(0.02f);  // exactly one step
  EXPECT_NEAR(rb.velocity().x, 0.1f / 0.02f, 1e-3f);
  EXPECT_NEAR(rb.position().x, 0.1f, 1e-5f);
  EXPECT_NEAR(paddle.transform().localPosition().x, 0.0f, 1e-6f);  // the transform led, unchanged
  scene.Frame(0.02f);
  EXPECT_EQ(rb.velocity().x, 0.0f);  // no further move asked
  for (int i = 0; i < 20; ++i) {
    parent.transform().SetPosition(parent.transform().position() + Vec3{0.05f, 0.0f, 0.0f});
    scene.Frame(0.02f);
  }
  EXPECT_GT(ball.transform().position().x, 1.4f);  // pushed on by the moving paddle
  // A velocity set from code moves a kinematic body, and its transform follows.
  rb.SetVelocity({0.0f, 1.0f});
  RunFrames(scene, 60);
  EXPECT_NEAR(paddle.transform().position().y, 1.0f, 0.05f);
  rb.MovePosition({-3.0f, -3.0f});
  scene.Frame(0.02f);
  EXPECT_NEAR(paddle.transform().position().x, -3.0f, 1e-4f);
  EXPECT_NEAR(paddle.transform().position().y, -3.0f, 1e-4f);
}

// A static shape placed onto a sleeping body wakes it (Box2D leaves sleeping bodies alone), also
// while another body elsewhere stays awake; placing one where nothing sleeps wakes nothing.
TEST(BodiesTest, PlacingAStaticShapeOntoASleepingBodyWakesIt) {
  Scene scene;
  GameObject& floor = scene.CreateObject("Floor");
  AddBox(floor, {4.0f, 0.2f});
  GameObject& ball = scene.CreateObject("Ball");
  ball.transform().SetPosition({0.0f, 0.4f, 0.0f});
  auto& rb = AddBody(ball, RigidbodyType2D::Dynamic);
  ball.AddComponent<CircleCollider2D>().radius = 0.25f;
  GameObject& spinner = scene.CreateObject("Spinner");  // far away, kept awake by its spin
  spinner.transform().SetPosition({50.0f, 0.0f, 0.0f});
  auto& spin = AddBody(spinner, RigidbodyType2D::Dynamic);
  spin.gravityScale = 0.0f;
  spin.angularDrag = 0.0f;
  AddBox(spinner, {0.5f, 0.5f});
  spin.SetAngularVelocity(90.0f);
  GameObject& pusher = scene.CreateObject("Pusher");
  pusher.transform().SetPosition({-10.0f, 0.4f, 0.0f});
  AddBox(pusher, {0.5f, 0.5f});
  RunFrames(scene, 120);  // long enough to come to rest and fall asleep
  ASSERT_FALSE(rb.IsAwake());
  ASSERT_TRUE(spin.IsAwake());
  pusher.transform().SetPosition({-5.0f, 0.4f, 0.0f});  // nothing there
  scene.Frame(0.02f);
  EXPECT_FALSE(rb.IsAwake());
  pusher.transform().SetPosition({-0.4f, 0.4f, 0.0f});  // overlapping the ball's left side
  scene.Frame(0.02f);
  EXPECT_TRUE(rb.IsAwake());
  RunFrames(scene, 10);
  EXPECT_GT(ball.transform().position().x, 0.05f);  // pushed out to the right
}

TEST(BodiesTest, ConstraintsLockAxesAndRotation) {
  Scene scene;
  Physics2DWorld::Of(scene).SetGravity({0, 0});
  GameObject& a = scene.CreateObject("A");
  auto& ra = AddBody(a, RigidbodyType2D::Dynamic);
  AddBox(a, {1, 1});
  ra.constraints = kFreezePositionX | kFreezeRotation;
  GameObject& b = scene.CreateObject("B");
  b.transform().SetPosition({5, 0, 0});
  auto& rbB = AddBody(b, RigidbodyType2D::Dynamic);
  AddBox(b, {1, 1});
  rbB.constraints = kFreezePosition;
  RunFrames(scene, 1);
  for (int i = 0; i < 30; ++i) {
    ra.AddForceAtPosition({10.0f, 10.0f}, {0.0f, 0.5f});
    rbB.AddForce({10.0f, 10.0f});
    rbB.AddTorque(5.0f);
    scene.Frame(0.02f);
  }
  EXPECT_NEAR(a.transform().position().x, 0.0f, 0.01f);
  EXPECT_GT(a.transform().position().y, 1.0f);
  EXPECT_NEAR(ra.rotation(), 0.0f, 1e-4f);
  EXPECT_NEAR(b.transform().position().x, 5.0f, 0.01f);
  EXPECT_NEAR(b.transform().position().y, 0.0f, 0.01f);
  EXPECT_GT(std::fabs(rbB.rotation()), 10.0f);  // rotation stays free
  // Unlocking lets it go; an impulse is a velocity change of impulse / mass.
  rbB.constraints = kConstraintsNone;
  rbB.mass = 2.0f;
  rbB.SetVelocity({0, 0});
  scene.Frame(0.02f);
  rbB.AddForce({4.0f, 0.0f}, ForceMode2D::Impulse);
  EXPECT_NEAR(rbB.velocity().x, 2.0f, 1e-4f);
  EXPECT_NEAR(rbB.resolvedMass(), 2.0f, 1e-5f);
}

// A script that frees a body and throws it in one call (kinematic -> dynamic, then a force)
// must not lose the throw to the world catching up with the new type at the next step.
TEST(BodiesTest, AForceRightAfterMakingABodyDynamicIsKept) {
  Scene scene;
  Physics2DWorld::Of(scene).SetGravity({0, 0});
  GameObject& a = scene.CreateObject("Impulse");
  auto& ra = AddBody(a, RigidbodyType2D::Kinematic);
  AddBox(a, {1, 1});
  GameObject& b = scene.CreateObject("Force");
  b.transform().SetPosition({5, 0, 0});
  auto& rb = AddBody(b, RigidbodyType2D::Kinematic);
  AddBox(b, {1, 1});
  RunFrames(scene, 2);
  ra.mass = 2.0f;
  ra.useAutoMass = false;
  ra.bodyType = RigidbodyType2D::Dynamic;
  ra.AddForce({4.0f, 0.0f}, ForceMode2D::Impulse);
  EXPECT_NEAR(ra.velocity().x, 2.0f, 1e-4f);  // impulse / the body's own mass, at once
  rb.bodyType = RigidbodyType2D::Dynamic;
  rb.AddForce({50.0f, 0.0f});
  scene.Frame(0.02f);
  EXPECT_GT(rb.velocity().x, 0.1f);
}

TEST(BodiesTest, ColliderFollowsItsNewParentsBody) {
  Scene scene;
  GameObject& lone = scene.CreateObject("Lone");
  lone.transform().SetPosition({0, 5, 0});
  auto& box = AddBox(lone, {0.5f, 0.5f});
  GameObject& holder = scene.CreateObject("Holder");
  holder.transform().SetPosition({0, 4, 0});
  auto& rb = AddBody(holder, RigidbodyType2D::Kinematic);
  RunFrames(scene, 5);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  lone.transform().SetParent(&holder.transform());
  scene.Frame(0.02f);
  EXPECT_EQ(box.attachedRigidbody(), &rb);
  rb.bodyType = RigidbodyType2D::Dynamic;
  RunFrames(scene, 30);
  EXPECT_LT(lone.transform().position().y, 4.0f);  // fell with its new body, 1 above it
  EXPECT_NEAR(lone.transform().position().y - holder.transform().position().y, 1.0f, 1e-4f);
  // A Rigidbody2D switched off hands its colliders back to static bodies of their own.
  rb.SetEnabled(false);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  scene.Frame(0.02f);
  EXPECT_EQ(box.shapeCount(), 1);
  EXPECT_EQ(Physics2DWorld::Of(scene).bodyCount(), 1);
}

TEST(BodiesTest, CollisionStartCarriesTheOtherSideAndTheImpact) {
  Scene scene;
  GameObject& floor = scene.CreateObject("Floor");
  AddBox(floor, {10, 1});
  auto& floorLog = floor.AddComponent<ContactRecorder>();
  GameObject& crate = scene.CreateObject("Crate");
  crate.transform().SetPosition({0, 3, 0});
  auto& rb = AddBody(crate, RigidbodyType2D::Dynamic);
  AddBox(crate, {1, 1}).sharedMaterial = PhysicsMaterial2D::Make("Rubber", 0.4f, 0.6f);
  auto& log = crate.AddComponent<ContactRecorder>();
  RunFrames(scene, 45);  // lands after about 0.64 s
  ASSERT_EQ(log.Count("hit:Floor"), 1);
  const Collision2D& hit = log.hits.front();
  EXPECT_EQ(hit.collider.Get(), floor.GetComponent<Collider2D>());
  EXPECT_EQ(hit.otherRigidbody.Get(), &rb);
  EXPECT_FALSE(hit.rigidbody.IsValid());  // the floor has no rigid body
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_NEAR(hit.contacts[0].point.y, 0.5f, 0.05f);
  EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-4f);  // from the floor towards the crate
  EXPECT_GT(hit.relativeVelocity.y, 4.0f);              // the floor "comes up" at the crate
  ASSERT_EQ(floorLog.hits.size(), 1u);
  EXPECT_NEAR(floorLog.hits[0].contacts[0].normal.y, -1.0f, 1e-4f);
  EXPECT_LT(floorLog.hits[0].relativeVelocity.y, -4.0f);
  // The bounce lifts it off again (bounciness 0.6), and the next landing is a new start.
  RunFrames(scene, 120);
  EXPECT_GE(log.Count("hit:Floor"), 2);
}

// Bad input: one log line naming the collider, no crash, nothing of it in the world.
struct BadInput {
  std::string name;
  std::function<Collider2D&(GameObject&)> make;
  std::string logged;
};

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, RefusedWithOneLogLine) {
  const BadInput& c = GetParam();
  QuietLog quiet;
  LogCapture capture;
  Scene scene;
  GameObject& go = scene.CreateObject("Bad");
  AddBody(go, RigidbodyType2D::Dynamic);
  Collider2D& collider = c.make(go);
  RunFrames(scene, 10);
  EXPECT_EQ(capture.Count(c.logged), 1) << c.logged;
  EXPECT_EQ(capture.Count("'Bad'"), 1);
  EXPECT_EQ(collider.shapeCount(), 0);
  EXPECT_TRUE(Physics2DWorld::Of(scene).OverlapPoint({0, go.transform().position().y}).empty());
  EXPECT_TRUE(std::isfinite(go.transform().position().y));
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Colliders, BadInputTest,
    ::testing::Values(
        BadInput{"polygon_two_points",
                 [](GameObject& g) -> Collider2D& {
                   auto& p = g.AddComponent<PolygonCollider2D>();
                   p.points = {{0, 0}, {1, 1}, {0, 0}, {1, 1}};
                   return p;
                 },
                 "PolygonCollider2D on 'Bad': a polygon needs at least 3 distinct points (got 2)"},
        BadInput{"polygon_no_area",
                 [](GameObject& g) -> Collider2D& {
                   auto& p = g.AddComponent<PolygonCollider2D>();
                   p.points = {{0, 0}, {1, 1}, {2, 2}};
                   return p;
                 },
                 "the outline encloses no area"},
        BadInput{"polygon_too_many_points",  // a circle of 10,000 points took half a minute to cut
                 [](GameObject& g) -> Collider2D& {
                   auto& p = g.AddComponent<PolygonCollider2D>();
                   for (int i = 0; i < 10000; ++i) {
                     const float a = 6.2831853f * static_cast<float>(i) / 10000.0f;
                     p.points.push_back({std::cos(a), std::sin(a)});
                   }
                   return p;
                 },
                 "the outline has 10000 points, more than the 1000 a collider may have"},
        BadInput{"polygon_nan_point",
                 [](GameObject& g) -> Collider2D& {
                   auto& p = g.AddComponent<PolygonCollider2D>();
                   p.points = {{0, 0}, {1, 0}, {kNaN, 1}};
                   return p;
                 },
                 "points[2] is not a finite number"},
        BadInput{"box_zero_width",
                 [](GameObject& g) -> Collider2D& { return AddBox(g, {0.0f, 1.0f}); },
                 "BoxCollider2D on 'Bad': size must be positive (got 0 x 1)"},
        BadInput{"circle_negative_radius",
                 [](GameObject& g) -> Collider2D& {
                   auto& c = g.AddComponent<CircleCollider2D>();
                   c.radius = -1.0f;
                   return c;
                 },
                 "radius must be positive (got -1)"},
        BadInput{"box_nan_offset",
                 [](GameObject& g) -> Collider2D& {
                   auto& b = AddBox(g, {1, 1});
                   b.offset = {kNaN, 0.0f};
                   return b;
                 },
                 "offset is not a finite number"},
        BadInput{"edge_one_point",
                 [](GameObject& g) -> Collider2D& {
                   auto& e = g.AddComponent<EdgeCollider2D>();
                   e.points = {{1, 1}, {1, 1}};
                   return e;
                 },
                 "an edge needs at least 2 distinct points (got 1)"},
        BadInput{"zero_scale",
                 [](GameObject& g) -> Collider2D& {
                   g.transform().SetLocalScale({0.0f, 1.0f, 1.0f});
                   return AddBox(g, {1, 1});
                 },
                 "its transform has zero scale"}),
    [](const auto& info) { return info.param.name; });

TEST(BodiesTest, BadBodyValuesAreRefusedAndTheBodyKeepsWorking) {
  QuietLog quiet;
  LogCapture capture;
  Scene scene;
  GameObject& go = scene.CreateObject("Body");
  go.transform().SetPosition({0, 5, 0});
  auto& rb = AddBody(go, RigidbodyType2D::Dynamic);
  AddBox(go, {1, 1});
  rb.mass = -2.0f;
  rb.gravityScale = kNaN;
  rb.AddForce({kNaN, 0.0f});
  rb.SetVelocity({0.0f, std::numeric_limits<float>::infinity()});
  rb.MovePosition({kNaN, kNaN});
  RunFrames(scene, 10);
  EXPECT_EQ(capture.Count("Rigidbody2D on 'Body': mass must be finite and > 0 (got -2); keeping 1"), 1);
  EXPECT_EQ(capture.Count("gravityScale must be finite"), 1);
  EXPECT_EQ(capture.Count("force must be finite; ignored"), 1);
  EXPECT_EQ(capture.Count("velocity must be finite; ignored"), 1);
  EXPECT_EQ(capture.Count("MovePosition target must be finite; ignored"), 1);
  EXPECT_NEAR(rb.resolvedMass(), 1.0f, 1e-5f);
  EXPECT_TRUE(IsFinite(go.transform().position()));
  EXPECT_LT(go.transform().position().y, 5.0f);  // still falls with the old gravity scale
  // Fixing the value is taken at the next step.
  rb.mass = 3.0f;
  scene.Frame(0.02f);
  EXPECT_NEAR(rb.resolvedMass(), 3.0f, 1e-5f);
}

}  // namespace
}  // namespace vt::test
