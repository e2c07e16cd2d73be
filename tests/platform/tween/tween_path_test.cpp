// Paths: constant speed along straight and curved paths, and path tweens that follow them.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/tween_path.h"
#include "tween_test_support.h"

namespace vt {
namespace {

using test::LinearDef;

// Checks paths first on their own and then as tweens that move a transform. The plain tests build
// a TweenPath and sample it at fractions of its length, comparing points and directions within a
// small tolerance. The fixture tests hand waypoints to the tween manager, advance the scene in
// quarter-second frames and read the transform back. Linear easing is used there, so elapsed time
// equals the fraction of length covered and each expected position can be worked out by hand.
void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(TweenPathTest, StraightSegmentsAreWalkedAtConstantSpeed) {
  TweenPath path({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}, PathType::Linear);
  EXPECT_FLOAT_EQ(path.length(), 4.0f);
  ExpectNear(path.Evaluate(0.0f), {0, 0, 0});
  // A fraction measures length, not waypoints: 0.25 of 4 units is 1 unit, exactly the corner, and
  // 0.5 is 2 units, one of them up the second segment.
  ExpectNear(path.Evaluate(0.25f), {1, 0, 0});
  ExpectNear(path.Evaluate(0.5f), {1, 1, 0});
  ExpectNear(path.Evaluate(1.0f), {1, 3, 0});
  ExpectNear(path.Evaluate(2.0f), {1, 3, 0});  // clamped
  ExpectNear(path.Direction(0.1f), {1, 0, 0});
  ExpectNear(path.Direction(0.75f), {0, 1, 0});
}

TEST(TweenPathTest, RepeatedAndSinglePointsAreHarmless) {
  TweenPath still({{2, 2, 0}, {2, 2, 0}}, PathType::CatmullRom);
  EXPECT_EQ(still.length(), 0.0f);
  ExpectNear(still.Evaluate(0.5f), {2, 2, 0});
  // A path without length has no direction, so the result is the zero vector rather than a
  // division by zero.
  ExpectNear(still.Direction(0.5f), {0, 0, 0});
  TweenPath one({{1, 1, 1}}, PathType::Linear);
  ExpectNear(one.Evaluate(0.7f), {1, 1, 1});
  // The repeated first point adds a zero-length segment, which must not shift the halfway point of
  // the 2 units that remain.
  TweenPath stutter({{0, 0, 0}, {0, 0, 0}, {2, 0, 0}}, PathType::Linear);
  ExpectNear(stutter.Evaluate(0.5f), {1, 0, 0});
}

TEST(TweenPathTest, CatmullRomPassesThroughItsPointsAndBulgesOutward) {
  TweenPath curve({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, PathType::CatmullRom);
  ExpectNear(curve.Evaluate(0.0f), {0, 0, 0});
  ExpectNear(curve.Evaluate(0.5f), {1, 1, 0}, 2e-3f);  // symmetric: the middle point at half
  ExpectNear(curve.Evaluate(1.0f), {2, 0, 0});
  // Smooth: longer than the two chords, and level at the top.
  EXPECT_GT(curve.length(), 2.0f * std::sqrt(2.0f));
  EXPECT_NEAR(curve.Direction(0.5f).y, 0.0f, 1e-2f);
}

class PathTween : public test::TweenSceneTest {};

TEST_F(PathTween, StartsAtTheMoverAndGoesThroughThePoints) {
  T().SetPosition({0, 0, 0});
  // The mover's own position becomes the first point, so the path is 4 units long and each Step
  // covers 1 unit.
  tweens.MovePath(T(), {{1, 0, 0}, {1, 3, 0}}, 1.0f, LinearDef());
  Step();
  ExpectNear(T().position(), {1, 0, 0});
  Step();
  ExpectNear(T().position(), {1, 1, 0});
  Step(2);
  ExpectNear(T().position(), {1, 3, 0});
}

TEST_F(PathTween, OrientToPathTurnsTheXAxisAlongTheWay) {
  TweenDef def = LinearDef();
  def.orientToPath = true;
  tweens.MovePath(T(), {{1, 0, 0}, {1, 3, 0}}, 1.0f, def);
  // 0.125 s of 1 s is 0.5 units, still on the x axis. The next frame adds 0.25 s, giving 1.5
  // units, which is past the corner.
  scene.Frame(0.125f);  // along the first segment
  EXPECT_NEAR(T().rotation().ZDegrees(), 0.0f, 0.5f);
  scene.Frame(0.5f);  // clamped to the longest frame, 0.25 s: on the second segment
  EXPECT_NEAR(T().rotation().ZDegrees(), 90.0f, 0.5f);
}

TEST_F(PathTween, RelativePointsAreOffsetsAndYoyoComesBack) {
  T().SetPosition({5, 5, 0});
  TweenDef def = LinearDef();
  def.relative = true;
  def.loops = 2;
  def.loopType = LoopType::Yoyo;
  // The offset is added to the start, so x runs from 5 to 7 in the first loop and back to 5 in the
  // second.
  tweens.MovePath(T(), {{2, 0, 0}}, 1.0f, def);
  Step(4);
  ExpectNear(T().position(), {7, 5, 0});
  Step(2);
  ExpectNear(T().position(), {6, 5, 0});
  Step(2);
  ExpectNear(T().position(), {5, 5, 0});
}

TEST_F(PathTween, LocalPathMovesInTheParentsSpace) {
  GameObject& parent = scene.CreateObject("Parent");
  parent.transform().SetPosition({0, 10, 0});
  GameObject& child = scene.CreateObject("Child", &parent.transform());
  // The waypoints are local, so the last one, y = 2, lies at world y = 10 + 2 = 12.
  tweens.MoveLocalPath(child.transform(), {{0, 1, 0}, {0, 2, 0}}, 0.5f, LinearDef());
  Step(2);
  ExpectNear(child.transform().position(), {0, 12, 0});
}

}  // namespace
}  // namespace vt
