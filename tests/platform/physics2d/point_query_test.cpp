// Point queries: every collider at a point, in creation order, with layer masks; hollow and
// concave outlines; colliders moved by their transforms; inactive ones left out.
#include <gtest/gtest.h>

#include <cmath>

#include "contact_recorder.h"

namespace vt::test {
namespace {

class PointQueryTest : public ::testing::Test {
 protected:
  Collider2D& Box(const char* name, Vec2 at, Vec2 size) {
    GameObject& go = scene.CreateObject(name);
    go.transform().SetPosition({at.x, at.y, 0.0f});
    return AddBox(go, size);
  }
  std::vector<Collider2D*> At(Vec2 p, uint32_t mask = Physics2DWorld::kAllLayers) {
    return Physics2DWorld::Of(scene).OverlapPoint(p, mask);
  }
  Scene scene;
};

TEST_F(PointQueryTest, EveryColliderAtThePointInCreationOrder) {
  Collider2D& big = Box("Big", {0, 0}, {4, 4});
  Collider2D& trigger = Box("Trigger", {0.5f, 0}, {2, 2});
  trigger.isTrigger = true;
  GameObject& ballObj = scene.CreateObject("Ball");
  AddBody(ballObj, RigidbodyType2D::Kinematic);
  auto& ball = ballObj.AddComponent<CircleCollider2D>();
  ball.radius = 0.5f;
  EXPECT_EQ(At({0.2f, 0.0f}), (std::vector<Collider2D*>{&big, &trigger, &ball}));
  EXPECT_EQ(At({1.4f, 0.0f}), (std::vector<Collider2D*>{&big, &trigger}));
  EXPECT_EQ(At({1.9f, 1.9f}), (std::vector<Collider2D*>{&big}));
  EXPECT_TRUE(At({3.0f, 0.0f}).empty());
  // Re-enabling keeps a collider's place in the order.
  big.SetEnabled(false);
  EXPECT_EQ(At({0.2f, 0.0f}), (std::vector<Collider2D*>{&trigger, &ball}));
  big.SetEnabled(true);
  EXPECT_EQ(At({0.2f, 0.0f}), (std::vector<Collider2D*>{&big, &trigger, &ball}));
  EXPECT_TRUE(big.OverlapPoint({1.9f, -1.9f}));
  EXPECT_FALSE(ball.OverlapPoint({0.6f, 0.0f}));
}

TEST_F(PointQueryTest, LayerMaskAndInactiveObjects) {
  Collider2D& a = Box("A", {0, 0}, {1, 1});
  Collider2D& b = Box("B", {0, 0}, {1, 1});
  int special = scene.LayerFromName("LinkedPoints");
  b.gameObject().SetLayer(special);
  EXPECT_EQ(At({0, 0}, 1u << special), (std::vector<Collider2D*>{&b}));
  EXPECT_EQ(At({0, 0}, ~(1u << special)), (std::vector<Collider2D*>{&a}));
  a.gameObject().SetActive(false);
  EXPECT_EQ(At({0, 0}), (std::vector<Collider2D*>{&b}));
  EXPECT_EQ(a.shapeCount(), 0);
}

TEST_F(PointQueryTest, FollowsTransformsWithoutAStep) {
  Collider2D& lone = Box("Lone", {0, 0}, {1, 1});
  GameObject& parent = scene.CreateObject("Parent");
  GameObject& child = scene.CreateObject("Child", &parent.transform());
  AddBody(child, RigidbodyType2D::Kinematic);
  Collider2D& carried = AddBox(child, {1, 1});
  lone.transform().SetPosition({5, 0, 0});
  parent.transform().SetPosition({-5, 0, 0});
  EXPECT_EQ(At({5, 0}), (std::vector<Collider2D*>{&lone}));
  EXPECT_EQ(At({-5, 0}), (std::vector<Collider2D*>{&carried}));
  EXPECT_TRUE(At({0, 0}).empty());
  // Rotation and scale of the transform shape the collider.
  lone.transform().SetEulerAngles({0, 0, 45});
  lone.transform().SetLocalScale({2, 1, 1});
  float d = 0.9f / std::sqrt(2.0f);  // along the rotated long axis, inside 1.0 half length
  EXPECT_EQ(At({5 + d, d}), (std::vector<Collider2D*>{&lone}));
  EXPECT_TRUE(At({5.9f, -0.4f}).empty());  // inside the unrotated box, outside the turned one
}

TEST_F(PointQueryTest, ConcaveAndHollowPolygons) {
  GameObject& l = scene.CreateObject("L");
  auto& poly = l.AddComponent<PolygonCollider2D>();
  poly.points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  EXPECT_EQ(At({0.5f, 1.5f}), (std::vector<Collider2D*>{&poly}));
  EXPECT_TRUE(At({1.5f, 1.5f}).empty());  // the notch
  EXPECT_GE(poly.shapeCount(), 2);

  // A ring path (inner ring, back to its start, outer ring): the middle is empty.
  GameObject& ring = scene.CreateObject("Ring");
  ring.transform().SetPosition({10, 0, 0});
  auto& hollow = ring.AddComponent<PolygonCollider2D>();
  std::vector<Vec2> path;
  for (int i = 0; i < 16; ++i) path.push_back({0.5f * std::cos(i * kPi / 8), 0.5f * std::sin(i * kPi / 8)});
  path.push_back(path.front());
  for (int i = 0; i < 16; ++i) path.push_back({1.0f * std::cos(i * kPi / 8), 1.0f * std::sin(i * kPi / 8)});
  path.push_back(path[17]);
  hollow.SetPath(path);
  EXPECT_TRUE(At({10, 0}).empty());
  EXPECT_EQ(At({10.75f, 0}), (std::vector<Collider2D*>{&hollow}));
  EXPECT_EQ(At({10, -0.75f}), (std::vector<Collider2D*>{&hollow}));
  // Changing the points rebuilds the shape.
  hollow.points = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  EXPECT_EQ(At({10, 0}), (std::vector<Collider2D*>{&hollow}));
}

}  // namespace
}  // namespace vt::test
