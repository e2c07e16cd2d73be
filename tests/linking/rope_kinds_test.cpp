// Linking each kind of pair in a real level with the pointer: the flags the controller leaves
// for the items, and what each kind does to the points, the rope ends and the rope right away
// and 0.15 s later.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "items/item_pull.h"
#include "platform/physics2d/joint2d.h"
#include "rope_scene.h"

namespace vantrel {
namespace {

using rope_test::RopeScene;

// Linking the points of one row (left at x = -3, right at x = 3): straight across, or down the
// left, under the peg at the bottom of the level and up the right, so the rope bends round it.
enum class Shape { Straight, Bent };

std::vector<vt::Vec2> PathBetween(vt::Vec2 from, vt::Vec2 to, Shape shape) {
  if (shape == Shape::Straight) return {};
  const float side = from.x < to.x ? 1.0f : -1.0f;  // +1 when going left to right
  const float below = -6.5f;
  return {{-0.9f * side, from.y - 0.5f}, {-0.9f * side, below}, {0.9f * side, below}, {0.9f * side, to.y - 0.5f}};
}

class RopeKindsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(s.Load("Rope_Kinds")); }

  void Link(const std::string& from, const std::string& to, Shape shape) {
    s.Link(from, PathBetween(s.Where(from), s.Where(to), shape), to);
    ASSERT_TRUE(s.rope->isCheckedRope) << from << " -> " << to << " was not linked";
    linkedAt = s.now();
    if (shape == Shape::Bent) {
      EXPECT_GE(s.ropeComponent().pieceCount(), 2) << "the rope should bend round the peg";
    } else {
      EXPECT_EQ(s.ropeComponent().pieceCount(), 1) << "the rope should lie straight";
    }
  }
  // Runs until `seconds` after the link.
  void RunUntil(double seconds) {
    while (s.now() < linkedAt + seconds) s.Frames(1);
  }
  vt::Transform* ParentOf(const std::string& name) { return s.Object(name)->transform().parent(); }

  RopeScene s;
  double linkedAt = 0.0;
};

// ---- the flags, for every kind ----

struct FlagCase {
  const char* name;
  const char* from;
  const char* to;
  Shape shape;
  // Kind flags: normal, anchor, elastic, hang, pull, roll.
  bool normal, anchor, elastic, hang, pull, roll;
  bool correctPairing;
  bool fallingFail;
  bool isAnchorByFrontEnd;
};

std::ostream& operator<<(std::ostream& os, const FlagCase& c) { return os << c.name; }

class RopeFlagsTest : public RopeKindsTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(RopeFlagsTest, LinkLeavesTheKindFlags) {
  const FlagCase& c = GetParam();
  Link(c.from, c.to, c.shape);
  RopeController& r = *s.rope;
  EXPECT_EQ(r.startLinkedPoint.Get(), s.Point(c.from));
  EXPECT_EQ(r.endLinkedPoint.Get(), s.Point(c.to));
  EXPECT_EQ(r.tempPair.linkedPoint1.Get(), s.Point(c.from));
  EXPECT_EQ(r.tempPair.linkedPoint2.Get(), s.Point(c.to));
  EXPECT_EQ(r.isNormalRope, c.normal);
  EXPECT_EQ(r.isAnchorRope, c.anchor);
  EXPECT_EQ(r.isElasticRope, c.elastic);
  EXPECT_EQ(r.isHangRope, c.hang);
  EXPECT_EQ(r.isPullRope, c.pull);
  EXPECT_EQ(r.isRollRope, c.roll);
  EXPECT_EQ(r.correctPairing, c.correctPairing);
  EXPECT_EQ(r.fallingFail, c.fallingFail);
  EXPECT_EQ(r.isAnchorByFrontEnd, c.isAnchorByFrontEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RopeFlagsTest,
    ::testing::Values(
        //        name                from   to     shape            norm   anch   elas   hang   pull   roll   win    fail   front
        FlagCase{"AnchorFromStatic", "AS", "AD", Shape::Straight, false, true, false, false, false, false, true, false, true},
        FlagCase{"AnchorFromDynamic", "AD", "AS", Shape::Straight, false, true, false, false, false, false, true, false, false},
        FlagCase{"AnchorBent", "AS", "AD", Shape::Bent, false, true, false, false, false, false, true, false, true},
        FlagCase{"Elastic", "ES1", "ES2", Shape::Straight, false, false, true, false, false, false, true, false, false},
        FlagCase{"HangBent", "HS", "HD", Shape::Bent, false, false, false, true, false, false, true, false, false},
        // A straight hang or pull rope never wins, though the pair is a winning one.
        FlagCase{"HangStraight", "HS", "HD", Shape::Straight, false, false, false, true, false, false, false, true, false},
        FlagCase{"PullBent", "PS", "PD", Shape::Bent, false, false, false, false, true, false, true, false, false},
        FlagCase{"PullStraight", "PS", "PD", Shape::Straight, false, false, false, false, true, false, false, true, false},
        FlagCase{"RollFromStatic", "RS", "RD", Shape::Straight, false, false, false, false, false, true, true, false, true},
        FlagCase{"RollFromDynamic", "RD", "RS", Shape::Straight, false, false, false, false, false, true, true, false, false},
        FlagCase{"Normal", "NS", "ND", Shape::Straight, true, false, false, false, false, false, false, false, false},
        // In the anchor and the pull lists: applied as an anchor (so a straight rope is no
        // failed fall), with both flags set.
        FlagCase{"AnchorAndPull", "XS", "XD", Shape::Straight, false, true, false, false, true, false, true, false, true}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

// ---- what each kind does ----

struct AnchorCase {
  const char* name;
  const char* from;
  const char* to;
  bool movedUnderFront;  // AD goes under the front end (a Dynamic start), else under the back end
};

std::ostream& operator<<(std::ostream& os, const AnchorCase& c) { return os << c.name; }

class RopeAnchorTest : public RopeKindsTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(RopeAnchorTest, MovesTheDynamicPointAndFreesTheOtherEndLater) {
  const AnchorCase& c = GetParam();
  vt::GameObject& carrier = c.movedUnderFront ? s.front() : s.back();
  vt::GameObject& anchor = c.movedUnderFront ? s.back() : s.front();
  Link(c.from, c.to, Shape::Straight);

  EXPECT_EQ(ParentOf("AD"), &carrier.transform());
  EXPECT_EQ(ParentOf("AS"), &s.levelObject->transform()) << "the static point stays";
  // AD2 held the same item: it lets go, so the item hangs from the rope alone.
  EXPECT_FALSE(s.Point("AD2")->hingeJoint2D->enabled());
  EXPECT_TRUE(s.Point("AD")->hingeJoint2D->enabled());

  RunUntil(0.13);
  EXPECT_EQ(s.ropeComponent().anchoring, vt::RopeAnchoring::None);
  EXPECT_TRUE(RopeScene::Body(carrier).isKinematic);

  RunUntil(0.17);
  EXPECT_EQ(s.ropeComponent().anchoring, c.movedUnderFront ? vt::RopeAnchoring::BackEnd : vt::RopeAnchoring::FrontEnd);
  EXPECT_FALSE(RopeScene::Body(carrier).isKinematic) << "the end carrying the point hangs";
  EXPECT_TRUE(RopeScene::Body(anchor).isKinematic) << "the anchored end stays put";
}

INSTANTIATE_TEST_SUITE_P(StartTypes, RopeAnchorTest,
                         ::testing::Values(AnchorCase{"FromStatic", "AS", "AD", false},
                                           AnchorCase{"FromDynamic", "AD", "AS", true}),
                         [](const ::testing::TestParamInfo<AnchorCase>& info) { return std::string(info.param.name); });

TEST_F(RopeKindsTest, ElasticRopeBecomesASpringyBand) {
  Link("ES1", "ES2", Shape::Straight);
  EXPECT_FLOAT_EQ(s.ropeComponent().elasticModulus, 2.1f);
  EXPECT_FLOAT_EQ(s.ropeComponent().wrapDistance, s.ropeComponent().width * 0.5f);
  EXPECT_EQ(ParentOf("ES2"), &s.levelObject->transform());
  EXPECT_EQ(s.ropeComponent().anchoring, vt::RopeAnchoring::None);
}

TEST_F(RopeKindsTest, BentHangHidesTheRopeAtOnceAndPutsThePointsUnderTheEnds) {
  Link("HS", "HD", Shape::Bent);
  const int pieces = s.ropeComponent().pieceCount();
  EXPECT_FALSE(s.ropeObject().activeSelf()) << "hidden in the frame of the link";
  EXPECT_EQ(ParentOf("HS"), &s.front().transform());
  EXPECT_EQ(ParentOf("HD"), &s.back().transform());
  EXPECT_EQ(s.ropeComponent().anchoring, vt::RopeAnchoring::BackEnd);
  EXPECT_FALSE(RopeScene::Shape(s.front()).isTrigger);
  EXPECT_FALSE(RopeScene::Shape(s.back()).isTrigger);
  RunUntil(0.2);
  EXPECT_EQ(s.ropeComponent().pieceCount(), pieces) << "the hidden rope keeps reporting its pieces";
}

TEST_F(RopeKindsTest, StraightHangFailsAndKeepsTheRopeVisible) {
  Link("HS", "HD", Shape::Straight);
  EXPECT_TRUE(s.ropeObject().activeSelf());
  EXPECT_EQ(ParentOf("HS"), &s.front().transform());
  EXPECT_EQ(ParentOf("HD"), &s.back().transform());
  EXPECT_TRUE(RopeScene::Shape(s.front()).isTrigger);
  EXPECT_EQ(s.ropeComponent().anchoring, vt::RopeAnchoring::None);
}

struct PullCase {
  const char* name;
  const char* from;
  const char* to;
  Shape shape;
  bool alreadyPulled;               // the items were pulled before: no end lets go
  bool frontAtOnce, backAtOnce;     // dropped (not kinematic) and solid right at the link
  bool frontFreed, backFreed;       // not kinematic once 0.15 s have passed
  vt::RopeAnchoring anchoring;  // after 0.15 s
  bool isAnchorByFrontEnd;
};

std::ostream& operator<<(std::ostream& os, const PullCase& c) { return os << c.name; }

class RopePullTest : public RopeKindsTest, public ::testing::WithParamInterface<PullCase> {};

TEST_P(RopePullTest, EndsCarryingAnItemLetGo) {
  const PullCase& c = GetParam();
  if (c.alreadyPulled) {
    for (ItemPull* item : s.scene.FindObjectsOfType<ItemPull>()) item->isPulled = true;
  }
  Link(c.from, c.to, c.shape);
  const bool bent = c.shape == Shape::Bent;
  vt::Transform* home = &s.levelObject->transform();
  EXPECT_EQ(ParentOf(c.from), bent ? &s.front().transform() : home);
  EXPECT_EQ(ParentOf(c.to), bent ? &s.back().transform() : home);

  // An end with an item drops at once and becomes solid; the other one follows 0.15 s later.
  EXPECT_EQ(RopeScene::Body(s.front()).isKinematic, !c.frontAtOnce);
  EXPECT_EQ(RopeScene::Shape(s.front()).isTrigger, !c.frontAtOnce);
  EXPECT_EQ(RopeScene::Body(s.back()).isKinematic, !c.backAtOnce);
  EXPECT_EQ(RopeScene::Shape(s.back()).isTrigger, !c.backAtOnce);

  RunUntil(0.17);
  EXPECT_EQ(RopeScene::Body(s.front()).isKinematic, !c.frontFreed);
  EXPECT_EQ(RopeScene::Body(s.back()).isKinematic, !c.backFreed);
  EXPECT_EQ(s.ropeComponent().anchoring, c.anchoring);
  EXPECT_EQ(s.rope->isAnchorByFrontEnd, c.isAnchorByFrontEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Items, RopePullTest,
    ::testing::Values(
        //       name                from   to     shape        pulled  at once:front back  later:front back  anchoring  byFront
        PullCase{"ItemOnBackEnd", "PS", "PD", Shape::Bent, false, false, true, true, true, vt::RopeAnchoring::BackEnd, false},
        PullCase{"ItemOnFrontEnd", "PD", "PS", Shape::Bent, false, true, false, true, true, vt::RopeAnchoring::FrontEnd, true},
        // Both delayed steps run, front first: the back end's settings remain.
        PullCase{"ItemsOnBothEnds", "PB1", "PB2", Shape::Bent, false, true, true, true, true, vt::RopeAnchoring::BackEnd,
                 false},
        PullCase{"ItemAlreadyPulled", "PS", "PD", Shape::Bent, true, false, false, false, false, vt::RopeAnchoring::None,
                 false},
        PullCase{"Straight", "PS", "PD", Shape::Straight, false, false, false, false, false, vt::RopeAnchoring::None,
                 false}),
    [](const ::testing::TestParamInfo<PullCase>& info) { return std::string(info.param.name); });

struct RollCase {
  const char* name;
  const char* from;
  const char* to;
  bool fromStatic;
};

std::ostream& operator<<(std::ostream& os, const RollCase& c) { return os << c.name; }

class RopeRollTest : public RopeKindsTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(RopeRollTest, TiesTheStaticEndAndLetsTheOtherEndRoll) {
  const RollCase& c = GetParam();
  Link(c.from, c.to, Shape::Straight);
  // From a Static start the front end hangs under RS and RD under the back end; from a Dynamic
  // start the back end hangs under RS and RD under the front end.
  vt::GameObject& tied = c.fromStatic ? s.front() : s.back();
  vt::GameObject& rolling = c.fromStatic ? s.back() : s.front();
  EXPECT_EQ(tied.transform().parent(), &s.Object("RS")->transform());
  EXPECT_EQ(ParentOf("RD"), &rolling.transform());

  RunUntil(0.13);
  EXPECT_TRUE(RopeScene::Body(rolling).isKinematic);
  EXPECT_TRUE(RopeScene::Shape(rolling).isTrigger);

  RunUntil(0.17);
  EXPECT_EQ(s.ropeComponent().anchoring, c.fromStatic ? vt::RopeAnchoring::FrontEnd : vt::RopeAnchoring::BackEnd);
  EXPECT_FALSE(RopeScene::Body(rolling).isKinematic);
  EXPECT_FALSE(RopeScene::Shape(rolling).isTrigger);
  EXPECT_TRUE(RopeScene::Body(tied).isKinematic);
}

INSTANTIATE_TEST_SUITE_P(StartTypes, RopeRollTest,
                         ::testing::Values(RollCase{"FromStatic", "RS", "RD", true},
                                           RollCase{"FromDynamic", "RD", "RS", false}),
                         [](const ::testing::TestParamInfo<RollCase>& info) { return std::string(info.param.name); });

TEST_F(RopeKindsTest, NormalRopeStaysWhereItWasDragged) {
  Link("NS", "ND", Shape::Straight);
  RunUntil(0.3);
  vt::Transform* home = &s.levelObject->transform();
  EXPECT_EQ(ParentOf("NS"), home);
  EXPECT_EQ(ParentOf("ND"), home);
  EXPECT_EQ(s.front().transform().parent(), home);
  EXPECT_EQ(s.back().transform().parent(), home);
  EXPECT_TRUE(RopeScene::Body(s.front()).isKinematic);
  EXPECT_TRUE(RopeScene::Body(s.back()).isKinematic);
  EXPECT_EQ(s.ropeComponent().anchoring, vt::RopeAnchoring::None);
  EXPECT_TRUE(s.ropeObject().activeSelf());
  EXPECT_NEAR(vt::Vec2::Distance(s.back().transform().position().xy(), s.Where("ND")), 0.0f, 1e-4f);
}

TEST_F(RopeKindsTest, PairInTheAnchorAndPullListsIsAnAnchor) {
  Link("XS", "XD", Shape::Straight);
  EXPECT_EQ(ParentOf("XD"), &s.back().transform()) << "anchored from a Static start";
  EXPECT_EQ(ParentOf("XS"), &s.levelObject->transform()) << "the pull step did not run";
  RunUntil(0.17);
  EXPECT_EQ(s.ropeComponent().anchoring, vt::RopeAnchoring::FrontEnd);
}

}  // namespace
}  // namespace vantrel
