// Collider outlines in the x-y plane (what the rope wraps around): convex, counter-clockwise,
// following the transform, and enclosing round shapes. Also refused geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics3d_world.h"

namespace vt {
namespace {

// Keeps expected warnings out of the test output (captures still see them).
struct QuietLog {
  // Keeps the earlier echo setting so the destructor can put it back, even when a failed ASSERT
  // leaves the test early.
  QuietLog() : saved(Log::GetEcho()) { Log::SetEcho(Log::Echo::Silent); }
  ~QuietLog() { Log::SetEcho(saved); }
  Log::Echo saved;
};

// Shoelace sum over the edges, with the modulo closing the last vertex to the first. The result is
// positive for counter-clockwise order and negative for clockwise: the unit square from (0, 0) by
// way of (1, 0) gives 0.5 * (0 + 1 + 1 + 0) = 1.
float SignedArea(const std::vector<Vec2>& poly) {
  float a = 0.0f;
  for (size_t i = 0; i < poly.size(); ++i) a += Vec2::Cross(poly[i], poly[(i + 1) % poly.size()]);
  return 0.5f * a;
}

// Valid only for convex, counter-clockwise polygons, where an inside point is on the left of every
// edge. The small negative limit accepts points on an edge despite rounding. It applies to the
// cross product, so the distance it allows shrinks as edges get longer. An empty polygon yields
// true.
bool Contains(const std::vector<Vec2>& poly, Vec2 p) {
  for (size_t i = 0; i < poly.size(); ++i) {
    if (Vec2::Cross(poly[(i + 1) % poly.size()] - poly[i], p - poly[i]) < -1e-5f) return false;
  }
  return true;
}

struct OutlineCase {
  const char* label;
  // Adds the collider and may also turn or scale the object, which the test has already
  // positioned.
  std::function<Collider&(GameObject&)> make;
  size_t vertices;     // expected count, 0 = do not check
  float area;          // expected area (approximate for round shapes)
  float areaTolerance;
};

// Named by its label in test output.
void PrintTo(const OutlineCase& c, std::ostream* os) { *os << c.label; }

class OutlineTest : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineTest, IsConvexCounterClockwiseAndInWorldCoordinates) {
  Scene scene;
  GameObject& go = scene.CreateObject("shape");
  // The z offset must have no effect on the outline, while x and y must shift it.
  go.transform().SetPosition({3, -2, 1});
  Collider& c = GetParam().make(go);
  std::vector<Vec2> poly = c.WorldOutlineXY();
  if (GetParam().vertices != 0) {
    EXPECT_EQ(poly.size(), GetParam().vertices);
  }
  ASSERT_GE(poly.size(), 3u);
  EXPECT_NEAR(SignedArea(poly), GetParam().area, GetParam().areaTolerance);
  for (size_t i = 0; i < poly.size(); ++i) {
    Vec2 a = poly[i], b = poly[(i + 1) % poly.size()], d = poly[(i + 2) % poly.size()];
    // Each corner has to turn left. A zero result would mean a repeated vertex or three points in
    // line, so those fail as well.
    EXPECT_GT(Vec2::Cross(b - a, d - b), 0.0f) << "strictly convex at vertex " << i;
  }
  // Area and turning direction do not change when a polygon is shifted, so this is the check that
  // the outline is in world coordinates.
  EXPECT_TRUE(Contains(poly, {3, -2}));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, OutlineTest,
    ::testing::Values(
        OutlineCase{"box", [](GameObject& g) -> Collider& {
                      auto& b = g.AddComponent<BoxCollider>();
                      // The depth of 5 drops out in the x-y plane: 2 * 1 = 2.
                      b.size = {2, 1, 5};
                      return b;
                    }, 4, 2.0f, 1e-4f},
        OutlineCase{"boxTurned45", [](GameObject& g) -> Collider& {
                      g.transform().SetRotation(Quat::Euler(0, 0, 45));
                      return g.AddComponent<BoxCollider>();
                    }, 4, 1.0f, 1e-4f},
        OutlineCase{"boxScaled", [](GameObject& g) -> Collider& {
                      g.transform().SetLocalScale({3, 2, 1});
                      return g.AddComponent<BoxCollider>();
                    }, 4, 6.0f, 1e-3f},
        OutlineCase{"sphere", [](GameObject& g) -> Collider& {
                      auto& s = g.AddComponent<SphereCollider>();
                      s.radius = 1.0f;
                      // A 16-sided polygon drawn around the unit circle has an area of about 3.18,
                      // a little over pi, hence the wide tolerance.
                      return s;
                    }, 16, kPi, 0.1f},
        OutlineCase{"capsuleAlongX", [](GameObject& g) -> Collider& {
                      auto& c = g.AddComponent<CapsuleCollider>();
                      c.radius = 0.5f;
                      c.height = 3.0f;
                      // Along x. The height includes both caps, so the straight part is 3 - 2 *
                      // 0.5 = 2 long and 1 wide, and the caps add one circle of radius 0.5.
                      c.direction = 0;
                      return c;
                    }, 0, 2.0f + kPi * 0.25f, 0.05f},
        OutlineCase{"capsuleAlongZ", [](GameObject& g) -> Collider& {
                      auto& c = g.AddComponent<CapsuleCollider>();
                      // Seen end-on, the capsule is just a circle of radius 0.5.
                      c.direction = 2;
                      return c;
                    }, 16, kPi * 0.25f, 0.03f},
        OutlineCase{"tetrahedron", [](GameObject& g) -> Collider& {
                      auto& m = g.AddComponent<MeshCollider>();
                      // The apex (0, 0, 1) projects onto the vertex (0, 0, 0), so four points have
                      // to collapse into a triangle of area 0.5.
                      m.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 1, 2, 0, 1, 3, 0, 2, 3, 1, 2, 3});
                      // Shifts the mesh so that the object's position lies strictly inside the
                      // triangle, as the containment check needs.
                      m.center = {-0.25f, -0.25f, 0};
                      return m;
                    }, 3, 0.5f, 1e-4f}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(OutlineTest, SphereOutlineEnclosesTheCircle) {
  Scene scene;
  GameObject& go = scene.CreateObject("ball");
  auto& s = go.AddComponent<SphereCollider>();
  s.radius = 2.0f;
  std::vector<Vec2> poly = s.WorldOutlineXY();
  for (int i = 0; i < 64; ++i) {
    float a = 2.0f * kPi * static_cast<float>(i) / 64.0f;
    // Vertices placed on the circle itself would fail here, since the samples between them would
    // lie outside the straight edges.
    EXPECT_TRUE(Contains(poly, {2.0f * std::cos(a), 2.0f * std::sin(a)})) << i;
  }
}

TEST(OutlineTest, BadGeometryIsRefusedOnceAndLeavesNoShape) {
  LogCapture log;
  QuietLog quiet;
  Scene scene;
  GameObject& go = scene.CreateObject("flat");
  go.AddComponent<BoxCollider>().size = {1, 0, 1};
  scene.Frame(0.02f);
  // The second frame meets the same bad size again, and the count below must still be 1.
  scene.Frame(0.02f);
  EXPECT_EQ(log.Count("Collider on 'flat': size must be > 0 on every axis"), 1);
  EXPECT_FALSE(Physics3DWorld::Of(scene).Linecast({-2, 0, 0}, {2, 0, 0}).has_value());
  // The field is changed with no frame before the next cast, so the cast itself has to pick up the
  // new size and build the shape.
  go.GetComponent<BoxCollider>()->size = {1, 1, 1};
  EXPECT_TRUE(Physics3DWorld::Of(scene).Linecast({-2, 0, 0}, {2, 0, 0}).has_value()) << "fixed input is used";
}

}  // namespace
}  // namespace vt
