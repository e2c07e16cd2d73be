// The scripts that wait for the player's rope to be checked (levels 14, 25, 27, 28, 34, 48, 54,
// 61), played with real drags between the level's rings.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "levels/control_level61.h"
#include "levels/item_level28.h"
#include "levels/script_level.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/rope/rope.h"

namespace vantrel::levels_test {
namespace {

using Point = std::pair<float, float>;
// Each test builds its own ScriptLevel, drags a rope between two of these four points and steps
// frames until the level's script reacts. Delays are measured from `checkedAt`, the frame in which
// the rope check was first seen, or from the first contact with a zone. Times start or come back
// as -1 when the event never happened, so a test makes sure they are positive before it relies on
// them.
constexpr Point kA{-2.0f, 1.0f};
constexpr Point kB{2.0f, 1.0f};
constexpr Point kC{0.0f, 3.5f};
constexpr Point kD{-2.0f, 3.5f};

// The drag starts at 0.3 s and takes 0.4 s, so it ends near 0.7 s; the waits in the tests must
// reach past that.
json RopeFrom(Point from, Point to, double at = 0.3) { return Drag(at, {from, to}, 0.4); }

// Reads the rope object's own active flag, not its parents'. Needs a loaded level, because
// `rope()` dereferences it.
bool RopeShown(const ScriptLevel& run) { return run.rope().ropeInit->gameObject().activeSelf(); }

// ---- ControlLevel61 ----

struct PairCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  Point from, to;
  int outcome;  // 1 won, 0 undecided, -1 lost
  // Name of the face object expected as the lose picture; read only when `outcome` is -1.
  const char* pose;
  bool decidedFirst;  // a time limit loses the level during the quarter-second wait
};

class ControlPair : public ::testing::TestWithParam<PairCase> {};

TEST_P(ControlPair, TheLinkedPairDecidesAQuarterSecondAfterTheCheck) {
  const PairCase& c = GetParam();
  ScriptLevel run("ControlLevel61", 61, RopeFrom(c.from, c.to), 1, [&](json& level) {
    if (c.decidedFirst) {
      // Its 0.1 s delay plus the slack of three frames (0.05 s) still ends before the quarter
      // second of the pair, so the time limit comes first.
      level["children"].push_back({{"name", "TimeLimit"},
                                   {"components", {{{"ControlLoseExtra", {{"poseLose", "path:Friend/Burnt"}, {"timeDelay", 0.1}}}}}}});
    }
  });
  ASSERT_TRUE(run.loaded());
  run.RunFor(2.5);
  ASSERT_GT(run.checkedAt, 0.0) << "the drag made no rope";
  if (c.decidedFirst) {
    // The time limit lost first; the pair of rings changes nothing and the rope stays.
    run.ExpectLost("Burnt");
    EXPECT_NEAR(run.lostAt - run.checkedAt, 0.1, kSlack);
    EXPECT_TRUE(RopeShown(run));
    // This case drags the winning pair, so a comparison made after the loss would show up here as
    // a win.
    EXPECT_FALSE(run.Get<ControlLevel61>("Control").isWin) << "it compared the pair after the outcome";
    return;
  }
  if (c.outcome == 0) {
    run.ExpectUndecided();
    EXPECT_TRUE(RopeShown(run));
    return;
  }
  if (c.outcome > 0) {
    run.ExpectWon();
    EXPECT_NEAR(run.wonAt - run.checkedAt, ControlLevel61::kDelaySeconds, kSlack);
  } else {
    run.ExpectLost(c.pose);
    EXPECT_NEAR(run.lostAt - run.checkedAt, ControlLevel61::kDelaySeconds, kSlack);
  }
  // Only the won and lost cases get here; the two branches that expect the rope to stay have
  // returned.
  EXPECT_FALSE(RopeShown(run)) << "the rope is not hidden";
}

// The winning pair and the pair of kA and kC are each dragged both ways, as the direction must not
// change the outcome. The last case never reads its `outcome` of 0, because `decidedFirst` takes
// its own branch.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ControlPair,
    ::testing::Values(PairCase{"OneToTwoWins", kA, kB, 1, "", false}, PairCase{"TwoToOneWins", kB, kA, 1, "", false},
                      PairCase{"ThreeToOneLosesWithPose2", kC, kA, -1, "Smashed", false},
                      PairCase{"OneToThreeLosesWithPose2", kA, kC, -1, "Smashed", false},
                      PairCase{"TwoToThreeLosesWithPose3", kB, kC, -1, "Wet", false},
                      PairCase{"OtherPairDeclaresNothing", kA, kD, 0, "", false},
                      PairCase{"AlreadyDecidedDoesNothing", kA, kB, 0, "", true}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

// ---- FireLevel27 and CharLevel25: a wrong rope ----

TEST(WrongRope, FireLosesHalfASecondAfterAWrongRopeWhileTheBodyStillFalls) {
  ScriptLevel run("FireLevel27", 27, RopeFrom(kA, kC));
  ASSERT_TRUE(run.loaded());
  ASSERT_GT(run.RunUntil([&] { return run.decided(); }, 3.0), 0.0);
  run.ExpectLost("Wet");
  EXPECT_NEAR(run.lostAt - run.checkedAt, 0.5, kSlack);
  auto& body = run.Get<vt::Rigidbody2D>("Fire");
  // Still falling and still above -2 when the level is lost: together these show that the wrong
  // rope caused the loss and not a zone the body fell into.
  EXPECT_LT(body.velocity().y, -0.1f) << "the body is no longer falling";
  EXPECT_GT(run.Obj("Fire").transform().position().y, -2.0f) << "the body already reached its zone";
}

TEST(WrongRope, FireWithTheRightRopeIsDecidedByItsZones) {
  for (const char* tag : {"BoxWin", "BoxLose"}) {
    SCOPED_TRACE(tag);
    // Only the zone's tag differs between the two runs, so it alone accounts for the different
    // outcomes.
    ScriptLevel run("FireLevel27", 27, RopeFrom(kA, kB), 1, [&](json& level) { (*FindNode(level, "Zone"))["tag"] = tag; });
    ASSERT_TRUE(run.loaded());
    run.RunFor(1.5);
    ASSERT_GT(run.checkedAt, 0.0);
    // The rope has been checked and the level is still open: the right rope by itself decides
    // nothing.
    run.ExpectUndecided();
    ASSERT_GT(run.RunUntil([&] { return run.decided(); }, 5.0), 0.0);
    if (std::string(tag) == "BoxWin") {
      run.ExpectWon();
    } else {
      run.ExpectLost("Burnt");
    }
    EXPECT_FALSE(run.Obj("Fire").activeSelf());
  }
}

TEST(WrongRope, CharacterFallsOnlyAfterAWrongRope) {
  for (bool wrong : {true, false}) {
    SCOPED_TRACE(wrong ? "wrong rope" : "winning rope");
    ScriptLevel run("CharLevel25", 25, RopeFrom(kA, wrong ? kC : kB));
    ASSERT_TRUE(run.loaded());
    auto& body = run.Get<vt::Rigidbody2D>("Char");
    // The switch to a dynamic body marks the start of the fall. With the winning rope it must not
    // come within 3 s, and RunUntil then returns -1.
    const double fellAt = run.RunUntil([&] { return body.bodyType == vt::RigidbodyType2D::Dynamic; }, 3.0);
    if (!wrong) {
      EXPECT_LT(fellAt, 0.0);
      run.ExpectUndecided();
      continue;
    }
    ASSERT_GT(fellAt, 0.0);
    EXPECT_NEAR(fellAt - run.checkedAt, 0.5, kSlack);
    ASSERT_GT(run.RunUntil([&] { return run.decided(); }, 3.0), 0.0);
    run.ExpectLost("Smashed");
  }
}

// ---- SwitchLevel48 ----

TEST(Switch, TheFreeEndIsFrozenJustAfterTheCheckEitherWay) {
  for (bool fromStatic : {true, false}) {
    SCOPED_TRACE(fromStatic ? "anchored by the front end" : "anchored by the back end");
    // The drag's direction picks the anchored end: from kA to kB it is the front end, from kB to
    // kA the back end.
    ScriptLevel run("SwitchLevel48", 48, fromStatic ? RopeFrom(kA, kB) : RopeFrom(kB, kA));
    ASSERT_TRUE(run.loaded());
    run.RunFor(1.0);
    ASSERT_GT(run.checkedAt, 0.0);
    RopeController& rope = run.rope();
    EXPECT_EQ(rope.isAnchorByFrontEnd, fromStatic);
    // Steps no frames if that time has already passed.
    run.RunTo(run.checkedAt + 0.3);
    vt::GameObject& frozen = fromStatic ? *rope.backEndInit : *rope.frontEndInit;
    vt::GameObject& held = fromStatic ? *rope.frontEndInit : *rope.backEndInit;
    EXPECT_TRUE(frozen.GetComponent<vt::Rigidbody>()->isKinematic);
    EXPECT_TRUE(frozen.GetComponent<vt::Collider>()->isTrigger);
    EXPECT_FALSE(held.GetComponent<vt::Collider>()->isTrigger);
    // A copy of the position, so that one second later it can be compared with where the end is
    // then.
    const vt::Vec3 at = frozen.transform().position();
    run.RunFor(1.0);
    EXPECT_LT(vt::Vec3::Distance(frozen.transform().position(), at), 1e-3f) << "the frozen end still moves";
  }
}

// ---- ItemLevel28 ----

struct CheckCase {
  const char* name;
  Point to;          // the rope from A
  bool earlyProbe;   // a first probe reaches the zone before the rope
  bool swaps;
};

class CheckZone : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckZone, SwapsHalfASecondAfterTheFirstContactOnlyWithTheWinningPair) {
  const CheckCase& c = GetParam();
  ScriptLevel run("ItemLevel28", 28, RopeFrom(kA, c.to), 1, [&](json& level) {
    // Without its tag the first probe does not set off the zone, which leaves the first contact to
    // a later probe, after the rope.
    if (!c.earlyProbe) (*FindNode(level, "Probe1"))["tag"] = "Untagged";
  });
  ASSERT_TRUE(run.loaded());
  auto& zone = run.Get<ItemLevel28>("CheckZone");
  const double contactAt = run.RunUntil([&] { return zone.isCheck; }, 3.0);
  ASSERT_GT(contactAt, 0.0);
  // Far longer than the half-second wait, so a swap that should not happen would have shown by
  // now.
  run.RunFor(3.0);
  ASSERT_GT(run.checkedAt, 0.0);
  if (!c.earlyProbe) {
    EXPECT_GT(contactAt, run.checkedAt) << "the probe came before the rope";
  }
  EXPECT_EQ(run.Obj("PictureAfter").activeSelf(), c.swaps);
  EXPECT_EQ(run.Obj("PictureBefore").activeSelf(), !c.swaps);
}

// The last case drags the winning pair too and still expects no swap, because the early probe has
// used up the zone's one check.
INSTANTIATE_TEST_SUITE_P(Cases, CheckZone,
                         ::testing::Values(CheckCase{"WinningPairSwaps", kB, false, true},
                                           CheckCase{"WrongPairKeeps", kC, false, false},
                                           // The first contact's check found no rope yet; the second is ignored.
                                           CheckCase{"SecondContactDoesNothing", kB, true, false}),
                         [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(CheckZone, TheSwapComesHalfASecondAfterTheContact) {
  ScriptLevel run("ItemLevel28", 28, RopeFrom(kA, kB), 1, [](json& level) { (*FindNode(level, "Probe1"))["tag"] = "Untagged"; });
  ASSERT_TRUE(run.loaded());
  auto& zone = run.Get<ItemLevel28>("CheckZone");
  const double contactAt = run.RunUntil([&] { return zone.isCheck; }, 3.0);
  ASSERT_GT(contactAt, 0.0);
  const double swapAt = run.RunUntil([&] { return run.Obj("PictureAfter").activeSelf(); }, 2.0);
  // If the swap never came, `swapAt` is -1 and the difference is negative, so this line fails
  // without a separate check.
  EXPECT_NEAR(swapAt - contactAt, ItemLevel28::kCheckSeconds, kSlack);
}

}  // namespace
}  // namespace vantrel::levels_test
