// The level-52 item, whose lose zones lose whatever the pairing, and the breakable pair that a
// wrapping pull rope breaks.
#include <gtest/gtest.h>

#include <string>

#include "items/item_pulled_level52.h"
#include "items/items_level.h"
#include "platform/rope/rope_piece.h"

namespace vantrel::items_test {
namespace {

// Drives the level-52 item and a breakable pair through one loaded scene. The level-52 tests
// choose the zone's tag and the pairing, lay a straight pull by passing flags to the check, and
// then measure how long after contact the level is decided. The breakable tests first show or drag
// a rope, because its saved pieces tell a wrapping rope from a straight one. Tag and pairing are
// set before the pull, since the box drops as a result of it.
class PullExtras : public ItemsLevel {
 protected:
  void SetUp() override { Load("Items_PullExtras"); }
  void StraightPull() {
    Link("HookA", "HookB");
    Check({&RopeController::isPullRope, &RopeController::fallingFail});
  }
  // Contact is worked out from the box's height, not from a physics event. The 0.3 on both sides
  // cancels out, so this holds once the box's position is at y = 0 or below.
  bool BoxBelowZoneTop() const { return Obj("HookA/Box").transform().position().y - 0.3f <= -0.3f; }
};

TEST_F(PullExtras, Level52BoxLoseLosesAQuarterSecondAfterContactEvenWithACorrectPairing) {
  rope().correctPairing = true;
  StraightPull();
  const double contactAt = RunUntil([&] { return BoxBelowZoneTop(); });
  ASSERT_GT(contactAt, 0.0);
  const double lostAt = RunUntil([&] { return level->isLose; }, 1.0);
  ASSERT_GT(lostAt, 0.0);
  EXPECT_GE(lostAt - contactAt, 0.25 - kSlack);
  EXPECT_LE(lostAt - contactAt, 0.25 + kSlack);
  ExpectLost(PoseAt("ItemLose"));
  ExpectOutcomeStands();
}

TEST_F(PullExtras, Level52BoxLose2LosesAtOnceEvenWithACorrectPairingAndHidesTheItem) {
  Obj("Zone").SetTag("BoxLose2");
  rope().correctPairing = true;
  StraightPull();
  const double contactAt = RunUntil([&] { return BoxBelowZoneTop(); });
  ASSERT_GT(contactAt, 0.0);
  const double lostAt = RunUntil([&] { return level->isLose; }, 1.0);
  EXPECT_LE(lostAt - contactAt, kSlack);
  ExpectLost(PoseAt("ItemLose2"));
  Frames(2);
  EXPECT_FALSE(Obj("HookA/Box").activeSelf());
  ExpectOutcomeStands();
}

TEST_F(PullExtras, Level52BoxWinNeedsACorrectPairing) {
  for (bool correct : {false, true}) {
    SCOPED_TRACE(correct ? "correct pairing" : "no correct pairing");
    Obj("Zone").SetTag("BoxWin");
    rope().correctPairing = correct;
    StraightPull();
    // Running out the 2 s is a valid end here, because the round without a pairing must stay
    // undecided.
    RunUntil([&] { return decided(); }, 2.0);
    if (correct) {
      ExpectWon();
      ExpectOutcomeStands();
    } else {
      ExpectUndecided();
    }
    if (!correct) {
      // A fresh level for the second round, as the game loads one for every attempt.
      root->SetActive(false);
      scene.Destroy(*root);
      Load("Items_PullExtras");
    }
  }
}

TEST_F(PullExtras, BreakablePairBreaksAndLosesWhenAPullRopeWraps) {
  // The rope is laid from hook A around the peg; the controller saves its pieces as it goes.
  ShowRope();
  DragBackTo({2.0f, 4.0f});
  // Two or more saved pieces mean that the rope bent around the peg; the straight rope of the next
  // test has exactly one.
  ASSERT_GE(rope().pieceSave.size(), 2u);
  Link("HookA", "HookB");
  Check({&RopeController::isPullRope});
  Frames(2);
  EXPECT_FALSE(Obj("Breakable/Vase").activeSelf());
  EXPECT_TRUE(Obj("Breakable/VaseBroken").activeSelf());
  EXPECT_FALSE(Obj("Breakable/Shelf").activeSelf());
  EXPECT_TRUE(Obj("Breakable/ShelfBroken").activeSelf());
  ExpectLost(PoseAt("General"));
  ExpectOutcomeStands();
}

TEST_F(PullExtras, BreakablePairHoldsWhenThePullRopeIsStraight) {
  ShowRope();
  ASSERT_EQ(rope().pieceSave.size(), 1u);
  // Without its tag the zone cannot decide the level when the box drops, so the undecided end
  // speaks for the breakable pair alone.
  Obj("Zone").SetTag("Untagged");
  StraightPull();
  Seconds(1.5);
  EXPECT_TRUE(Obj("Breakable/Vase").activeSelf());
  EXPECT_FALSE(Obj("Breakable/VaseBroken").activeSelf());
  ExpectUndecided();
}

}  // namespace
}  // namespace vantrel::items_test
