// World poses are remembered per transform until something up its chain changes: every kind of
// change must show at once, including a change of parent to a chain whose versions add up to
// the same sum as the old one.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace vt {
namespace {

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(WorldPoseTest, EveryChangeUpTheChainShowsAtOnce) {
  Scene scene;
  Transform& root = scene.CreateObject("Root").transform();
  Transform& mid = scene.CreateObject("Mid", &root).transform();
  Transform& leaf = scene.CreateObject("Leaf", &mid).transform();
  mid.SetLocalPosition({1.0f, 0.0f, 0.0f});
  leaf.SetLocalPosition({0.0f, 2.0f, 0.0f});
  ExpectNear(leaf.position(), {1.0f, 2.0f, 0.0f});
  ExpectNear(leaf.position(), {1.0f, 2.0f, 0.0f});  // asked again: the same

  root.SetLocalPosition({10.0f, 0.0f, 0.0f});  // the top of the chain moves
  ExpectNear(leaf.position(), {11.0f, 2.0f, 0.0f});
  root.SetLocalEulerAngles({0.0f, 0.0f, 90.0f});  // turns
  ExpectNear(leaf.position(), {8.0f, 1.0f, 0.0f});
  EXPECT_NEAR(leaf.eulerAngles().z, 90.0f, 1e-3f);
  mid.SetLocalScale({2.0f, 2.0f, 2.0f});  // the middle scales
  ExpectNear(leaf.position(), {6.0f, 1.0f, 0.0f});

  // A change of parent where the versions up the new chain add up to the old sum (the
  // child's own count goes up by one, the new parent's is one lower): the new parent's pose.
  Transform& a = scene.CreateObject("A").transform();
  Transform& b = scene.CreateObject("B").transform();
  a.SetLocalPosition({-1.0f, 0.0f, 0.0f});
  a.SetLocalPosition({-5.0f, 0.0f, 0.0f});
  b.SetLocalPosition({5.0f, 0.0f, 0.0f});
  Transform& child = scene.CreateObject("Child", &a).transform();
  ExpectNear(child.position(), {-5.0f, 0.0f, 0.0f});
  const uint64_t before = child.version() + a.version();
  ASSERT_TRUE(child.SetParent(&b, false));  // keeps its local pose
  ASSERT_EQ(child.version() + b.version(), before);
  ExpectNear(child.position(), {5.0f, 0.0f, 0.0f});
  EXPECT_NEAR(child.rotation().EulerAngles().z, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace vt
