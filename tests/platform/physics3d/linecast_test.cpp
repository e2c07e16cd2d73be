// Line casts in the 3D world: layer masks, the nearest hit, triggers, segments that start inside a
// collider, and colliders moved by their transform since the last step.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics3d_world.h"
#include "platform/physics3d/rigidbody.h"

namespace vt {
namespace {

// Boxes are placed along a straight line, a segment is cast through them, and the reported
// collider, point and distance are compared with positions worked out by hand. The boxes made here
// keep the default size, a unit cube, so each face lies 0.5 from the centre. Some tests step the
// scene first and others cast straight after setup or after a move, since a cast has to use the
// current transforms without waiting for a physics step. Layers are given as indices here, while
// the casts take a bit mask built from them.
GameObject& MakeBox(Scene& scene, const std::string& name, Vec3 position, int layer, bool trigger = false) {
  GameObject& go = scene.CreateObject(name);
  go.SetLayer(layer);
  go.transform().SetPosition(position);
  auto& box = go.AddComponent<BoxCollider>();
  box.isTrigger = trigger;
  return go;
}

// Layers are held by name, because their indices are looked up in the scene that each test
// creates. The views point at string literals, which outlive the cases.
struct MaskCase {
  const char* label;
  std::vector<std::string_view> layers;
  const char* expected;  // name of the object hit, or "" for none
};

// Named by its label in test output.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.label; }

class LinecastMaskTest : public ::testing::TestWithParam<MaskCase> {};

// A wall box at x = 2 on "Wall", a trap box at x = 4 on "Trap"; the cast runs along +x.
TEST_P(LinecastMaskTest, HitsTheNearestColliderOnTheMaskedLayers) {
  Scene scene;
  int wall = scene.LayerFromName("Wall");
  int trap = scene.LayerFromName("Trap");
  MakeBox(scene, "wall", {2, 0, 0}, wall);
  MakeBox(scene, "trap", {4, 0, 0}, trap);
  scene.Frame(1.0f / 60.0f);

  const MaskCase& c = GetParam();
  uint32_t mask = 0;
  // Layer n owns bit n, so "both" sets two bits and the single-layer cases set one.
  for (std::string_view layer : c.layers) mask |= 1u << scene.NameToLayer(layer);
  auto hit = Physics3DWorld::Of(scene).Linecast({0, 0, 0}, {6, 0, 0}, mask);
  if (std::string(c.expected).empty()) {
    EXPECT_FALSE(hit.has_value());
    return;
  }
  ASSERT_TRUE(hit.has_value());
  // The handle is checked before it is dereferenced below, and ASSERT ends the test here if it is
  // empty.
  ASSERT_TRUE(hit->collider);
  EXPECT_EQ(hit->collider->gameObject().name(), c.expected);
  // The near faces are at 2 - 0.5 = 1.5 and 4 - 0.5 = 3.5. The cast starts at the origin and runs
  // along x, so the distance equals the x of the hit point.
  float face = std::string(c.expected) == "wall" ? 1.5f : 3.5f;
  EXPECT_NEAR(hit->point.x, face, 1e-3f);
  EXPECT_NEAR(hit->distance, face, 1e-3f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
}

// In "both" the wall wins because it is nearer. In "trapOnly" the cast has to pass through the
// wall, which is off the mask, and "neither" uses a layer that holds no box.
INSTANTIATE_TEST_SUITE_P(Masks, LinecastMaskTest,
                         ::testing::Values(MaskCase{"both", {"Wall", "Trap"}, "wall"},
                                           MaskCase{"trapOnly", {"Trap"}, "trap"},
                                           MaskCase{"wallOnly", {"Wall"}, "wall"},
                                           MaskCase{"neither", {"Default"}, ""}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(LinecastTest, AllLayersByDefaultAndNothingBeyondTheSegmentEnd) {
  Scene scene;
  MakeBox(scene, "far", {5, 0, 0}, 0);
  auto& world = Physics3DWorld::Of(scene);
  // The near face is at x = 4.5, between the two segment ends 4 and 6.
  EXPECT_FALSE(world.Linecast({0, 0, 0}, {4, 0, 0}).has_value()) << "segment stops short of the box";
  auto hit = world.Linecast({0, 0, 0}, {6, 0, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().name(), "far");
  EXPECT_FALSE(world.Linecast({1, 1, 0}, {1, 1, 0}).has_value()) << "a zero-length cast hits nothing";
}

TEST(LinecastTest, TriggersAreHitUnlessExcluded) {
  Scene scene;
  MakeBox(scene, "zone", {2, 0, 0}, 0, true);
  auto& world = Physics3DWorld::Of(scene);
  EXPECT_TRUE(world.Linecast({0, 0, 0}, {4, 0, 0}).has_value());
  // The mask is spelled out only to reach the last argument, which leaves triggers out.
  EXPECT_FALSE(world.Linecast({0, 0, 0}, {4, 0, 0}, Physics3DWorld::kAllLayers, false).has_value());
}

TEST(LinecastTest, SegmentStartingInsideHitsAtItsStart) {
  Scene scene;
  MakeBox(scene, "box", {0, 0, 0}, 0);
  // The box spans -0.5 to 0.5, so the start at 0.1 is inside. The hit is reported there and not at
  // the exit face x = 0.5.
  auto hit = Physics3DWorld::Of(scene).Linecast({0.1f, 0, 0}, {3, 0, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 0.0f, 1e-4f);
  EXPECT_NEAR(hit->point.x, 0.1f, 1e-4f);
}

TEST(LinecastTest, SeesCollidersWhereTheirTransformIsNowAndFollowsScale) {
  Scene scene;
  GameObject& box = MakeBox(scene, "box", {0, 5, 0}, 0);
  scene.Frame(1.0f / 60.0f);
  auto& world = Physics3DWorld::Of(scene);
  // This miss shows that the world holds the box at y = 5 before it is moved.
  EXPECT_FALSE(world.Linecast({-3, 0, 0}, {3, 0, 0}).has_value());
  box.transform().SetPosition({0, 0, 0});  // no physics step in between
  box.transform().SetLocalScale({2, 2, 2});
  auto hit = world.Linecast({-3, 0, 0}, {3, 0, 0});
  ASSERT_TRUE(hit.has_value());
  // Scale 2 makes the half size 1, so the face is at -1. Following the position but not the scale
  // would give -0.5.
  EXPECT_NEAR(hit->point.x, -1.0f, 1e-3f);
}

TEST(LinecastTest, FindsChildCollidersOfABodyOnTheirOwnLayer) {
  Scene scene;
  int trap = scene.LayerFromName("Trap");
  GameObject& body = scene.CreateObject("body");
  // Kinematic, so gravity does not pull the body off the cast line during the frame.
  body.AddComponent<Rigidbody>().isKinematic = true;
  body.AddComponent<SphereCollider>();  // Default layer, at the origin
  GameObject& spike = scene.CreateObject("spike", &body.transform());
  spike.SetLayer(trap);
  spike.transform().SetLocalPosition({3, 0, 0});
  spike.AddComponent<BoxCollider>();
  scene.Frame(1.0f / 60.0f);
  // The sphere at the origin comes first along the segment but is on another layer. The hit on the
  // spike, at 3 - 0.5 = 2.5, shows that a child collider is filtered by its own object's layer and
  // not by that of the body.
  auto hit = Physics3DWorld::Of(scene).Linecast({-5, 0, 0}, {5, 0, 0}, 1u << trap);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().name(), "spike");
  EXPECT_NEAR(hit->point.x, 2.5f, 1e-3f);
}

}  // namespace
}  // namespace vt
