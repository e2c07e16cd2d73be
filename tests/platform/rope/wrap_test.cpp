// Rope wrapping: dragging the back end around a peg wraps the rope at the peg's corners and
// dragging it back unwraps it in reverse, at any drag speed (one step or many); wrap points
// move with their collider; triggers, "Trap" colliders and colliders holding an end are crossed.
#include <gtest/gtest.h>

#include <algorithm>

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/physics3d/physics3d_world.h"
#include "rope_rig.h"

namespace vt {
namespace {

using testing_rope::RopeRig;

class WrapDragTest : public ::testing::TestWithParam<int> {};

// Front end up-left of a unit peg at the origin; the back end goes down on the right, then
// left under the peg, then back the same way.
TEST_P(WrapDragTest, WrapsAtOneThenTwoCornersAndUnwrapsInReverse) {
  int steps = GetParam();
  RopeRig rig({-3, 1}, {3, 1});
  rig.Peg("peg", {0, 0});
  rig.Frames(2);
  EXPECT_EQ(rig.rope->wrapCount(), 0);
  EXPECT_EQ(rig.BandObjects(), "-|-");

  rig.DragBack({3, -3}, steps);
  ASSERT_EQ(rig.rope->wrapCount(), 1);
  EXPECT_EQ(rig.BandObjects(), "-|peg peg|-");
  Vec3 corner = rig.rope->Points()[1];
  EXPECT_NEAR(corner.x, 0.5f + 0.05f, 1e-3f) << "top-right corner, pushed out by the wrap distance";
  EXPECT_NEAR(corner.y, 0.5f + 0.05f, 1e-3f);

  rig.DragBack({-3, -3}, steps);
  ASSERT_EQ(rig.rope->wrapCount(), 2);
  EXPECT_EQ(rig.BandObjects(), "-|peg peg|peg peg|-");
  EXPECT_NEAR(rig.rope->Points()[2].y, -0.55f, 1e-3f) << "then the bottom-right corner";

  rig.DragBack({3, -3}, steps);
  EXPECT_EQ(rig.rope->wrapCount(), 1);
  EXPECT_NEAR(rig.rope->Points()[1].y, 0.55f, 1e-3f) << "the last wrap goes first";

  rig.DragBack({3, 1}, steps);
  EXPECT_EQ(rig.rope->wrapCount(), 0);
  EXPECT_EQ(rig.BandObjects(), "-|-");
}

INSTANTIATE_TEST_SUITE_P(DragSpeeds, WrapDragTest, ::testing::Values(1, 3, 40),
                         [](const auto& info) { return "steps" + std::to_string(info.param); });

TEST(WrapTest, WrapsRoundTwoPegsInTheOrderItMeetsThemAndUnwrapsInReverse) {
  RopeRig rig({-4, 0}, {-4, 0.5f});
  rig.Peg("first", {-1, 1.5f}, {0.4f, 0.4f});
  rig.Peg("second", {2, 1.0f}, {0.4f, 0.4f});
  // Up, across above both pegs, and down on the far side: the rope drapes over both.
  rig.DragBack({-4, 3}, 10);
  rig.DragBack({4, 3}, 20);
  rig.DragBack({4, 0}, 20);
  std::vector<RopePiece*> pieces = rig.rope->Pieces();
  ASSERT_GE(pieces.size(), 3u);
  // Wrap points in path order: every one on "first" comes before every one on "second".
  std::string order;
  for (size_t i = 1; i < pieces.size(); ++i) order += pieces[i]->frontBandPoint().object->name() == "first" ? "1" : "2";
  EXPECT_EQ(order.find('1'), 0u) << order;
  EXPECT_NE(order.find('2'), std::string::npos) << order;
  EXPECT_EQ(order.find('1', order.find('2')), std::string::npos) << order;
  // The pieces join up, and the rope is as long as its pieces.
  float total = 0.0f;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) {
      EXPECT_EQ(pieces[i]->frontBandPoint().position, pieces[i - 1]->backBandPoint().position);
    }
    total += pieces[i]->length();
  }
  EXPECT_NEAR(rig.rope->length(), total, 1e-4f);
  // The same way back lets go of everything.
  rig.DragBack({4, 3}, 20);
  rig.DragBack({-4, 3}, 20);
  rig.DragBack({-4, 0.5f}, 10);
  EXPECT_EQ(rig.rope->wrapCount(), 0);
}

TEST(WrapTest, WrapPointMovesWithItsPeg) {
  RopeRig rig({-3, 1}, {3, 1});
  GameObject& peg = rig.Peg("peg", {0, 0});
  rig.DragBack({3, -3}, 10);
  ASSERT_EQ(rig.rope->wrapCount(), 1);
  Vec3 offset = rig.rope->Points()[1] - peg.transform().position();
  // Moved by its transform, further into the bend (staying below the front end, so no other
  // corner comes up through the rope): the rope stays on the same corner.
  for (int i = 1; i <= 20; ++i) {
    peg.transform().SetPosition({0.02f * static_cast<float>(i), 0.01f * static_cast<float>(i), 0});
    rig.Frames(1);
  }
  rig.Frames(2);
  ASSERT_EQ(rig.rope->wrapCount(), 1);
  Vec3 offsetAfter = rig.rope->Points()[1] - peg.transform().position();
  EXPECT_NEAR(offsetAfter.x, offset.x, 1e-4f);
  EXPECT_NEAR(offsetAfter.y, offset.y, 1e-4f);
  // Turned: the corner turns with it.
  peg.transform().SetRotation(Quat::Euler(0, 0, 20));
  rig.Frames(3);
  ASSERT_EQ(rig.rope->wrapCount(), 1);
  Vec3 expected = peg.transform().TransformPoint({0.55f, 0.55f, 0.0f});
  EXPECT_NEAR(rig.rope->Points()[1].x, expected.x, 0.02f);
  EXPECT_NEAR(rig.rope->Points()[1].y, expected.y, 0.02f);
}

TEST(WrapTest, PegSweptAcrossAStillRopeWrapsIt) {
  RopeRig rig({-3, 0}, {3, 0});
  GameObject& peg = rig.Peg("peg", {0, 2}, {0.4f, 0.4f});
  rig.Frames(2);
  peg.transform().SetPosition({0, -2});  // one jump straight through the rope
  rig.Frames(2);
  EXPECT_EQ(rig.rope->wrapCount(), 2) << "both lower corners catch the rope and carry it down";
  EXPECT_EQ(rig.BandObjects(), "-|peg peg|peg peg|-");
}

struct CrossCase {
  const char* label;
  bool trigger;
  const char* layer;
  uint32_t mask;  // the rope's wrapLayerMask; 0 = leave the default
  int wraps;
};

// Named by its label in test output.
void PrintTo(const CrossCase& c, std::ostream* os) { *os << c.label; }

class CrossedCollidersTest : public ::testing::TestWithParam<CrossCase> {};

TEST_P(CrossedCollidersTest, WrapsOnlyAroundSolidCollidersOnItsLayers) {
  const CrossCase& c = GetParam();
  RopeRig rig({-3, 1}, {3, 1});
  int layer = rig.scene.LayerFromName(c.layer);
  GameObject& peg = rig.Peg("peg", {0, 0});
  peg.SetLayer(layer);
  peg.GetComponent<BoxCollider>()->isTrigger = c.trigger;
  if (c.mask != 0) {
    rig.rope->wrapLayerMask = c.mask;
  }
  rig.DragBack({3, -3}, 10);
  EXPECT_EQ(rig.rope->wrapCount(), c.wraps);
}

INSTANTIATE_TEST_SUITE_P(Colliders, CrossedCollidersTest,
                         ::testing::Values(CrossCase{"solid", false, "Wall", 0, 1},
                                           CrossCase{"trigger", true, "Wall", 0, 0},
                                           CrossCase{"trapLayer", false, "Trap", 0, 0},
                                           CrossCase{"trapEvenIfMasked", false, "Trap", 0xffffffffu, 0},
                                           CrossCase{"layerMaskedOut", false, "Wall", 1u, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(WrapTest, PieceCrossingATrapIsSeenByALinecastBetweenItsBandPoints) {
  RopeRig rig({-3, 1}, {3, 1});
  int trap = rig.scene.LayerFromName("Trap");
  rig.Peg("peg", {-1, 0}, {0.4f, 0.4f});
  GameObject& spikes = rig.Peg("spikes", {1.5f, -1.7f}, {0.5f, 0.5f});  // across the last piece
  spikes.SetLayer(trap);
  rig.DragBack({3, -3}, 10);
  std::vector<RopePiece*> pieces = rig.rope->Pieces();
  ASSERT_EQ(pieces.size(), 2u);
  auto& world = Physics3DWorld::Of(rig.scene);
  const RopePiece& last = *pieces[1];
  auto hit = world.Linecast(last.frontBandPoint().position, last.backBandPoint().position, 1u << trap);
  ASSERT_TRUE(hit.has_value()) << "the piece runs through the trap instead of round it";
  EXPECT_EQ(&hit->collider->gameObject(), &spikes);
  EXPECT_FALSE(world.Linecast(pieces[0]->frontBandPoint().position, pieces[0]->backBandPoint().position, 1u << trap));
}

TEST(WrapTest, CollidersOfTheEndsAndAnEndInsideAPegAreNotWrapped) {
  RopeRig rig({-3, 1}, {3, 1});
  // A solid child collider on the back end (something it carries).
  GameObject& cargo = rig.scene.CreateObject("cargo", &rig.back->transform());
  cargo.transform().SetLocalPosition({0, -0.6f, 0});
  cargo.AddComponent<BoxCollider>();
  // The front end sits inside a solid box.
  rig.Peg("holder", {-3, 1}, {0.6f, 0.6f});
  rig.DragBack({3, -3}, 10);
  rig.DragBack({-1, 4}, 10);
  EXPECT_EQ(rig.rope->wrapCount(), 0);
}

TEST(WrapTest, EndsPlacedAsTheRopeIsSwitchedOnJumpThereWithoutSweeping) {
  RopeRig rig({-3, 1}, {3, 1});
  rig.Peg("peg", {0, 0});
  rig.Frames(2);
  rig.ropeObject->SetActive(false);
  rig.Frames(2);
  // As a drag starts: the rope is switched on, then both ends go to the start point, below the
  // peg, in the same frame.
  rig.ropeObject->SetActive(true);
  rig.front->transform().SetPosition({0, -2, 0});
  rig.back->transform().SetPosition({0, -2, 0});
  rig.Frames(3);
  EXPECT_EQ(rig.rope->wrapCount(), 0);
  // From there on, motion is swept: up the right side and over the top, the rope catches the
  // peg's lower-right, then upper-right corner.
  rig.DragBack({3, 1}, 10);
  EXPECT_EQ(rig.rope->wrapCount(), 0);
  rig.DragBack({-3, 1}, 10);
  EXPECT_EQ(rig.BandObjects(), "-|peg peg|peg peg|-");
  EXPECT_NEAR(rig.rope->Points()[1].y, -0.55f, 1e-3f);
  EXPECT_NEAR(rig.rope->Points()[2].y, 0.55f, 1e-3f);
}

TEST(WrapTest, ChangingTheWrapDistanceMovesTheWrapPoints) {
  RopeRig rig({-3, 1}, {3, 1});
  rig.Peg("peg", {0, 0});
  rig.DragBack({3, -3}, 10);
  ASSERT_EQ(rig.rope->wrapCount(), 1);
  rig.rope->wrapDistance = 0.2f;
  rig.Frames(3);
  ASSERT_EQ(rig.rope->wrapCount(), 1);
  EXPECT_NEAR(rig.rope->Points()[1].x, 0.7f, 1e-3f);
  EXPECT_NEAR(rig.rope->Points()[1].y, 0.7f, 1e-3f);
}

TEST(WrapTest, DisabledPegReleasesItsWrap) {
  RopeRig rig({-3, 1}, {3, 1});
  GameObject& peg = rig.Peg("peg", {0, 0});
  rig.DragBack({3, -3}, 5);
  ASSERT_EQ(rig.rope->pieceCount(), 2);
  peg.GetComponent<BoxCollider>()->SetEnabled(false);
  rig.Frames(2);
  EXPECT_EQ(rig.rope->pieceCount(), 1);
  EXPECT_EQ(rig.BandObjects(), "-|-");
}

TEST(WrapTest, RopeWithoutEndsSaysSoOnceAndStaysStill) {
  LogCapture log;
  testing_rope::QuietLog quiet;
  RopeRig rig({-3, 1}, {3, 1});
  rig.rope->backEnd = nullptr;
  rig.Frames(5);
  EXPECT_EQ(log.Count("Rope 'Rope': needs a front end and a back end"), 1);
  EXPECT_EQ(rig.rope->pieceCount(), 1);
}

// A peg that keeps turning inside the rope's bend winds the rope up, as a drum would; the wrap
// points stop at the rope's limit (with one warning) so the cost of a step stays bounded.
TEST(WrapTest, APegTurningWithoutEndWindsTheRopeOnlyUpToItsLimit) {
  testing_rope::QuietLog quiet;
  RopeRig rig({-3, 1}, {3, 1});
  GameObject& peg = rig.Peg("peg", {0, 0}, {0.6f, 0.6f});
  rig.DragBack({3, -3}, 10);
  ASSERT_EQ(rig.rope->wrapCount(), 1);
  int most = 0;
  for (int i = 1; i <= 1200; ++i) {
    peg.transform().SetRotation(Quat::Euler(0, 0, -12.0f * static_cast<float>(i)));
    rig.Frames(1);
    most = std::max(most, rig.rope->wrapCount());
  }
  EXPECT_GT(most, 8) << "the turning peg should wind the rope";
  EXPECT_LE(most, Rope::kMaxWrapPoints);
}

}  // namespace
}  // namespace vt
