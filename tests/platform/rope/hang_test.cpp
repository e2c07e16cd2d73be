// A released rope end hanging from the anchored end: the length is held (inextensible: within
// 1 % over 10 s, no energy gained), through wrap points, or springs (elastic); a rope with no
// anchoring, or whose free end is kinematic, does not pull.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "rope_rig.h"

namespace vt {
namespace {

using testing_rope::RopeRig;

struct Pendulum : RopeRig {
  explicit Pendulum(Vec2 bobAt, RopeAnchoring how = RopeAnchoring::FrontEnd) : RopeRig({0, 0}, bobAt) {
    Frames(2);
    rope->anchoring = how;
  }
  void Release(GameObject* end) {
    Rigidbody& rb = body(end);
    rb.isKinematic = false;
    rb.constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation;
  }
};

TEST(HangTest, InextensiblePendulumHoldsItsLengthAndGainsNoEnergyOverTenSeconds) {
  Pendulum rig({2, 0});
  rig.Release(rig.back);
  float highest = -1e9f;
  float lowest = 1e9f;
  float shortest = 1e9f;
  float longest = 0.0f;
  for (int frame = 0; frame < 600; ++frame) {
    rig.Frames(1);
    Vec3 p = rig.back->transform().position();
    float len = Vec2::Distance(p.xy(), {0, 0});
    shortest = std::min(shortest, len);
    longest = std::max(longest, len);
    lowest = std::min(lowest, p.y);
    if (frame > 30) highest = std::max(highest, p.y);  // after it has left its starting height
  }
  EXPECT_LE(longest, 2.0f * 1.01f);
  EXPECT_GE(shortest, 2.0f * 0.99f);
  EXPECT_LT(lowest, -1.99f) << "it swings through the bottom";
  EXPECT_LE(highest, 0.02f) << "never above the height it was let go from";
  EXPECT_GT(highest, -0.5f) << "and not bled of its energy either";
  EXPECT_NEAR(rig.rope->restLength(), 2.0f, 1e-3f);
}

TEST(HangTest, HangsFromTheBackEndWhenAnchoredThere) {
  Pendulum rig({0, 0});
  rig.front->transform().SetPosition({1.5f, 0, 0});
  rig.Frames(2);
  rig.rope->anchoring = RopeAnchoring::BackEnd;
  rig.Release(rig.front);
  rig.Seconds(3.0f);
  EXPECT_NEAR(Vec2::Distance(rig.front->transform().position().xy(), rig.back->transform().position().xy()), 1.5f, 0.015f);
}

// True when the segment a-b passes through the inside of the axis-aligned square (centre, half).
bool CutsSquare(Vec2 a, Vec2 b, Vec2 centre, float half) {
  for (int i = 1; i < 64; ++i) {
    Vec2 p = Vec2::Lerp(a, b, static_cast<float>(i) / 64.0f) - centre;
    if (std::fabs(p.x) < half && std::fabs(p.y) < half) return true;
  }
  return false;
}

TEST(HangTest, SwingsRoundAPegThroughItsWrapPointsHoldingItsLength) {
  // Wrapped over a peg's top-right corner, then let go: the bob swings under the peg and the
  // rope winds onto its lower corners, the whole length held and never cutting the peg.
  RopeRig rig({-2, 1}, {2, 1});
  rig.Peg("peg", {0, 0});
  rig.DragBack({2.5f, -1.5f}, 10);
  ASSERT_EQ(rig.rope->wrapCount(), 1);
  float rest = rig.rope->length();
  rig.rope->anchoring = RopeAnchoring::FrontEnd;
  Rigidbody& bob = rig.body(rig.back);
  bob.isKinematic = false;
  bob.constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation;
  int mostWraps = 0;
  float highest = -1e9f;
  for (int frame = 0; frame < 300; ++frame) {
    rig.Frames(1);
    mostWraps = std::max(mostWraps, rig.rope->wrapCount());
    highest = std::max(highest, rig.back->transform().position().y);
    ASSERT_NEAR(rig.rope->length(), rest, rest * 0.01f) << "frame " << frame;
    for (RopePiece* p : rig.rope->Pieces()) {
      ASSERT_FALSE(CutsSquare(p->frontBandPoint().position.xy(), p->backBandPoint().position.xy(), {0, 0}, 0.49f))
          << "frame " << frame;
    }
  }
  EXPECT_GE(mostWraps, 2) << "it caught on a lower corner as it swung under";
  EXPECT_LE(highest, -1.5f + 0.02f) << "no energy gained";
  std::vector<RopePiece*> pieces = rig.rope->Pieces();
  EXPECT_EQ(pieces[1]->frontBandPoint().object->name(), "peg");
  // The bob keeps to the rope left after the last wrap point.
  std::vector<Vec3> pts = rig.rope->Points();
  float afterLast = Vec2::Distance(pts[pts.size() - 2].xy(), pts.back().xy());
  EXPECT_NEAR(afterLast, rest - (rig.rope->length() - afterLast), rest * 0.01f);
}

TEST(HangTest, StaysPutOnAMovingPeg) {
  // Wrapped over a peg, then the peg carries the hanging bob sideways and up a little.
  RopeRig rig({-2, 1}, {2, 1});
  GameObject& peg = rig.Peg("peg", {0, 0});
  rig.DragBack({2, -2}, 10);
  ASSERT_EQ(rig.rope->wrapCount(), 1);
  rig.rope->anchoring = RopeAnchoring::FrontEnd;
  Rigidbody& bob = rig.body(rig.back);
  bob.isKinematic = false;
  bob.constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation;
  rig.Seconds(1.0f);
  float rest = rig.rope->restLength();
  for (int i = 1; i <= 60; ++i) {
    peg.transform().SetPosition({0.01f * static_cast<float>(i), 0.005f * static_cast<float>(i), 0});
    rig.Frames(1);
  }
  rig.Seconds(1.0f);
  ASSERT_EQ(rig.rope->wrapCount(), 1) << "still on the same corner";
  std::vector<Vec3> pts = rig.rope->Points();
  Vec3 corner = peg.transform().TransformPoint({0.55f, 0.55f, 0});
  EXPECT_NEAR(pts[1].x, corner.x, 1e-3f);
  EXPECT_NEAR(pts[1].y, corner.y, 1e-3f);
  EXPECT_NEAR(rig.rope->length(), rest, rest * 0.01f);
  EXPECT_LT(pts[2].y, corner.y - 1.0f) << "the bob still hangs below the corner";
}

TEST(HangTest, ElasticRopeStretchesUnderTheWeightAndSettles) {
  Pendulum rig({0, -2});
  rig.rope->elasticModulus = 2.1f;
  rig.Release(rig.back);
  rig.Seconds(6.0f);
  // Static stretch: weight / stiffness, the stiffness being modulus * 1000 N / length.
  float expected = 2.0f + 9.81f / (2.1f * Rope::kTensionPerModulus / 2.0f);
  float y = rig.back->transform().position().y;
  EXPECT_NEAR(-y, expected, 0.002f);
  EXPECT_LT(rig.body(rig.back).velocity().Length(), 0.1f) << "damped";
}

struct SlackCase {
  const char* label;
  RopeAnchoring anchoring;
  bool releaseBack;
};

// Named by its label in test output.
void PrintTo(const SlackCase& c, std::ostream* os) { *os << c.label; }

class SlackRopeTest : public ::testing::TestWithParam<SlackCase> {};

TEST_P(SlackRopeTest, DoesNotHoldTheBob) {
  Pendulum rig({2, 0}, GetParam().anchoring);
  if (GetParam().releaseBack) rig.Release(rig.back);
  rig.Seconds(0.5f);
  float y = rig.back->transform().position().y;
  if (GetParam().releaseBack) {
    EXPECT_NEAR(y, -0.5f * 9.81f * 0.25f, 0.1f) << "free fall";
    EXPECT_NEAR(rig.back->transform().position().x, 2.0f, 1e-4f);
  } else {
    EXPECT_EQ(y, 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SlackRopeTest,
                         ::testing::Values(SlackCase{"noAnchoring", RopeAnchoring::None, true},
                                           SlackCase{"anchoredAtTheFreeEnd", RopeAnchoring::BackEnd, true},
                                           SlackCase{"freeEndKinematic", RopeAnchoring::FrontEnd, false}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace vt
