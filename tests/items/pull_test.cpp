// Pulled items on real physics: the drop after a straight rope, the loss of an item that may not
// fall, the fall together with the rope end, and the zone rules of single items.
#include <gtest/gtest.h>

#include <string>

#include "items/item_pull_single.h"
#include "items/items_level.h"
#include "platform/physics3d/collider.h"

namespace vantrel::items_test {
namespace {

// Checks what becomes of a pulled box between the rope check and the end of the level. Most tests
// set the item's flags and the zone tags, then call StraightPull, which stands in for the player's
// drag by linking the hooks and passing the flags directly; the last two drag a rope and let the
// controller set the flags itself. Times come in two kinds: AfterCheck counts from the rope check,
// while RunUntil gives game time, which has to be compared with an earlier reading. Item flags
// must be in place before the check that acts on them.
class PullSingle : public ItemsLevel {
 protected:
  void SetUp() override { Load("Items_PullSingle"); }
  ItemPullSingle& item() const { return Get<ItemPullSingle>("HookA/Box"); }
  vt::Rigidbody2D& body() const { return Get<vt::Rigidbody2D>("HookA/Box"); }
  bool BoxDynamic() const { return body().bodyType == vt::RigidbodyType2D::Dynamic; }
  void Tag(const std::string& zone, const std::string& tag) const { Obj(zone).SetTag(tag); }
  // The check of a pull pair laid straight.
  void StraightPull() {
    Link("HookA", "HookB");
    Check({&RopeController::isPullRope, &RopeController::fallingFail});
  }
};

TEST_F(PullSingle, StraightRopeDropsTheItemHalfASecondAfterTheCheck) {
  // Both zones lose their tags so that the falling box can pass them and the level stays undecided
  // for the final check.
  Tag("Upper", "Untagged");
  Tag("Lower", "Untagged");
  StraightPull();
  const double dynamicAt = AfterCheck([&] { return BoxDynamic(); });
  EXPECT_GE(dynamicAt, 0.5);
  EXPECT_LE(dynamicAt, 0.5 + kSlack);
  EXPECT_TRUE(item().falling);
  // The box only starts to fall when its body turns dynamic, so its height is read a second after
  // that moment.
  Seconds(1.0);
  EXPECT_LT(Obj("HookA/Box").transform().position().y, 0.0f) << "a dynamic item falls";
  ExpectUndecided();
}

TEST_F(PullSingle, NotAllowedToFallLosesWithTheItemsPoseHalfASecondAfterTheCheck) {
  item().allowFalling = false;
  StraightPull();
  const double lostAt = AfterCheck([&] { return level->isLose; });
  EXPECT_GE(lostAt, 0.5);
  EXPECT_LE(lostAt, 0.5 + kSlack);
  EXPECT_FALSE(Obj("HookA/Box").activeSelf());
  // The loss and the drop would both come at half a second, so the body type and the falling flag
  // are needed to show that only the loss happened.
  EXPECT_FALSE(BoxDynamic()) << "the straight-rope path does nothing for an item that may not fall";
  EXPECT_FALSE(item().falling);
  ExpectLost(PoseAt("ItemLose"));
  ExpectOutcomeStands();
}

TEST_F(PullSingle, NotAllowedToFallButCarriedIsLeftAlone) {
  item().allowFalling = false;
  // Parenting both hooks to the rope ends is what makes the item count as carried. With the same
  // allowFalling = false but free hooks, the previous test loses after half a second.
  PutUnder("HookA", front());
  PutUnder("HookB", back());
  Check({&RopeController::isPullRope});
  Seconds(1.0);
  EXPECT_TRUE(Obj("HookA/Box").activeInHierarchy());
  ExpectUndecided();
}

TEST_F(PullSingle, FailingWithLinkedPointFallsWithTheRopeEnd) {
  item().failingWithLinkedPoint = true;
  Tag("Upper", "Untagged");
  StraightPull();
  Frames(2);
  // StraightPull does not parent the hooks, so finding them under the ends after two frames shows
  // that the linked-point fall did it.
  EXPECT_EQ(Obj("HookA").transform().parent(), &front().transform());
  EXPECT_EQ(Obj("HookB").transform().parent(), &back().transform());
  EXPECT_FALSE(front().GetComponent<vt::Rigidbody>()->isKinematic) << "the end holding the item is a free body";
  EXPECT_FALSE(front().GetComponent<vt::Collider>()->isTrigger) << "with a solid collider";
  // Only the end that holds the item is let go. The back end stays kinematic and the rope is
  // anchored by the front end, so the rope hangs from the falling side.
  EXPECT_TRUE(back().GetComponent<vt::Rigidbody>()->isKinematic);
  EXPECT_EQ(ropeInit().anchoring, vt::RopeAnchoring::FrontEnd);
  EXPECT_TRUE(item().byFrontEnd);

  const double fallingAt = AfterCheck([&] { return item().falling; });
  EXPECT_GE(fallingAt, 0.5);
  EXPECT_LE(fallingAt, 0.5 + kSlack);
  // The flag falling is set in this mode too, so it does not tell the two kinds of fall apart; the
  // body type does.
  EXPECT_FALSE(BoxDynamic()) << "the item's own body stays as it was";
  // The end falls and takes the item into the win zone, but without a correct pairing the zone
  // declares nothing.
  Seconds(1.5);
  EXPECT_LT(Obj("HookA/Box").transform().position().y, -4.0f);
  ExpectUndecided();
}

TEST_F(PullSingle, ElevateColliderIsOffUntilAPullPairIsRecognised) {
  EXPECT_FALSE(Get<vt::Collider>("HookA/Box/Elevate").enabled());
  // A second look after half a second rules out that the collider is switched on by time alone
  // rather than by the pull check.
  Seconds(0.5);
  EXPECT_FALSE(Get<vt::Collider>("HookA/Box/Elevate").enabled());
  StraightPull();
  Frames(2);
  EXPECT_TRUE(Get<vt::Collider>("HookA/Box/Elevate").enabled());
}

// ---- zone contacts ----

struct ZoneCase {
  const char* name;
  const char* tag;
  bool correctPairing;
  // Lose and Lose2 differ in timing and pose: Lose comes 0.25 s after contact with ItemLose, Lose2
  // at once with ItemLose2. None means that the zone is touched and nothing is declared.
  enum Outcome { None, Lose, Lose2, Win } outcome;
  // GoogleTest finds this by argument lookup and prints the case name in failures instead of the
  // raw bytes of the struct.
  friend void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }
};

class PullSingleZone : public PullSingle, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(PullSingleZone, DecidesOnContact) {
  const ZoneCase& c = GetParam();
  Tag("Upper", c.tag);
  Tag("Lower", "Untagged");
  // Set by hand, because StraightPull passes only the pull and falling flags.
  rope().correctPairing = c.correctPairing;
  StraightPull();
  // The zone is met about 0.6 s after the drop; the contact time is when the box reaches it.
  const float zoneTop = Obj("Upper").transform().position().y + 0.2f;
  // The box's lower edge is taken as 0.3 below its position and the zone's top as 0.2 above the
  // zone's. Contact therefore starts when the box is 0.5 above the zone's position, as for a zone
  // at y = -2 and a box at -1.5.
  const double contactAt = RunUntil([&] { return Obj("HookA/Box").transform().position().y - 0.3f <= zoneTop; });
  ASSERT_GT(contactAt, 0.0);
  const double decidedAt = RunUntil([&] { return decided(); }, 1.5);
  switch (c.outcome) {
    case ZoneCase::None:
      // RunUntil gives a negative time when the condition never came true, so this proves 1.5 s of
      // contact without a decision.
      EXPECT_LT(decidedAt, 0.0);
      ExpectUndecided();
      // Returns instead of breaking, because the check after the switch needs an outcome that can
      // stand.
      return;
    case ZoneCase::Lose:
      ASSERT_GT(decidedAt, 0.0);
      EXPECT_GE(decidedAt - contactAt, 0.25 - kSlack);
      EXPECT_LE(decidedAt - contactAt, 0.25 + kSlack);
      ExpectLost(PoseAt("ItemLose"));
      break;
    case ZoneCase::Lose2: {
      ASSERT_GT(decidedAt, 0.0);
      EXPECT_LE(decidedAt - contactAt, kSlack) << "BoxLose2 loses at once";
      ExpectLost(PoseAt("ItemLose2"));
      EXPECT_TRUE(Obj("HookA/Box").activeSelf()) << "the item is hidden 0.01 s later, not in the same frame";
      Frames(2);
      EXPECT_FALSE(Obj("HookA/Box").activeSelf());
      break;
    }
    case ZoneCase::Win:
      ASSERT_GT(decidedAt, 0.0);
      EXPECT_LE(decidedAt - contactAt, kSlack);
      ExpectWon();
      break;
  }
  ExpectOutcomeStands();
}

// Each tag runs with and without a correct pairing: the pairing disarms both lose tags and is
// required by the win tag. The case names become part of the test names, so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Zones, PullSingleZone,
    ::testing::Values(ZoneCase{"BoxLoseWithoutPairing", "BoxLose", false, ZoneCase::Lose},
                      ZoneCase{"BoxLoseWithPairing", "BoxLose", true, ZoneCase::None},
                      ZoneCase{"BoxLose2WithoutPairing", "BoxLose2", false, ZoneCase::Lose2},
                      ZoneCase{"BoxLose2WithPairing", "BoxLose2", true, ZoneCase::None},
                      ZoneCase{"BoxWinWithPairing", "BoxWin", true, ZoneCase::Win},
                      ZoneCase{"BoxWinWithoutPairing", "BoxWin", false, ZoneCase::None}),
    [](const ::testing::TestParamInfo<ZoneCase>& info) { return std::string(info.param.name); });

TEST_F(PullSingle, BoxLoseAfterAnotherOutcomeChangesNothing) {
  // The delayed BoxLose loss comes 0.25 s after the contact; a win in between stands.
  Tag("Upper", "BoxLose");
  StraightPull();
  const double contactAt = RunUntil([&] { return Obj("HookA/Box").transform().position().y < -0.2f; });
  ASSERT_GT(contactAt, 0.0);
  // Called right after contact, so the win falls inside the 0.25 s before the delayed loss. The
  // 0.5 s that follow carry the level past that moment.
  controller->DOWin();
  Seconds(0.5);
  ExpectWon();
  EXPECT_EQ(level->poseLose.Get(), PoseAt("LevelLose")) << "a loss that came too late does not relabel the win";
}

TEST_F(PullSingle, BoxLose2WithAPullRopeMovesTheCarryingEndAndFreezesBothEnds) {
  // A wrapping pull rope that carries the item, but no winning pair: the back end carries it.
  rope().listPairWin.clear();
  // The hooks are crossed on purpose of the case: HookA holds the box and goes under the back end,
  // so the back end is the one expected to move.
  PutUnder("HookB", front());
  PutUnder("HookA", back());
  // Both ends start as free bodies; otherwise finding them kinematic after the loss would prove
  // nothing.
  for (vt::GameObject* end : {&front(), &back()}) end->GetComponent<vt::Rigidbody>()->isKinematic = false;
  Tag("Upper", "BoxLose2");
  Check({&RopeController::isPullRope});
  const double lostAt = RunUntil([&] { return level->isLose; }, 3.0);
  ASSERT_GT(lostAt, 0.0);
  ExpectLost(PoseAt("ItemLose2"));
  EXPECT_TRUE(front().GetComponent<vt::Rigidbody>()->isKinematic);
  EXPECT_TRUE(back().GetComponent<vt::Rigidbody>()->isKinematic);
  const vt::Vec3 fallTo = Obj("FallTo").transform().position();
  EXPECT_NEAR(back().transform().position().x, fallTo.x, 1e-4f);
  EXPECT_NEAR(back().transform().position().y, fallTo.y, 1e-4f);
  ExpectOutcomeStands();
}

// ---- played with the player's drag ----

TEST_F(PullSingle, DraggedStraightTheBoxDropsAndLosesInBoxLose) {
  // Runs level from hook to hook, so the rope meets no peg and the controller itself must report a
  // straight pull.
  Drag({{-2.0f, 2.0f}, {2.0f, 2.0f}});
  ASSERT_TRUE(rope().isPullRope);
  ASSERT_TRUE(rope().fallingFail);
  EXPECT_FALSE(rope().correctPairing) << "a straight pull rope is never a correct pairing";
  const double dynamicAt = AfterCheck([&] { return BoxDynamic(); }, 1.0);
  EXPECT_GE(dynamicAt, 0.5);
  EXPECT_LE(dynamicAt, 0.5 + kSlack);
  ASSERT_GT(RunUntil([&] { return decided(); }, 2.0), 0.0);
  ExpectLost(PoseAt("ItemLose"));
  ExpectOutcomeStands();
}

TEST_F(PullSingle, DraggedOverThePegTheRopeCarriesTheBoxAwayToTheWinZone) {
  // Goes up to y = 4 before crossing and comes down on the far side, which lays the rope over the
  // peg. The same two hooks joined directly give the straight pull of the previous test.
  Drag({{-2.0f, 2.0f}, {-2.0f, 4.0f}, {2.0f, 4.0f}, {2.0f, 2.0f}});
  ASSERT_TRUE(rope().isPullRope);
  ASSERT_TRUE(rope().correctPairing) << "the rope did not wrap the peg";
  EXPECT_EQ(Obj("HookA").transform().parent(), &front().transform());
  EXPECT_FALSE(front().GetComponent<vt::Rigidbody>()->isKinematic) << "the end carrying the box falls";
  // Carried, the box keeps its own body; it passes the lose zone (a correct pairing) and wins below.
  ASSERT_GT(RunUntil([&] { return decided(); }, 3.0), 0.0);
  // A dynamic body or a set falling flag would mean that the box dropped by itself instead of
  // riding down on the rope end.
  EXPECT_FALSE(BoxDynamic());
  EXPECT_FALSE(item().falling);
  ExpectWon();
  ExpectOutcomeStands();
}

}  // namespace
}  // namespace vantrel::items_test
