// Anchored and elastic items, played with the player's drag: the verdict 0.15 s (anchor) or
// 0.5 s (elastic) after the rope check, the looks, the timed wins and the lose zones.
#include <gtest/gtest.h>

#include "items/item_anchor.h"
#include "items/item_elastic.h"
#include "items/items_level.h"
#include "platform/physics2d/joint2d.h"
#include "platform/physics3d/collider.h"

namespace vantrel::items_test {
namespace {

// Plays a drag in a loaded items level and measures, from the rope check on, when the item changes
// its look, falls, wins or loses. The pair that is dragged selects the case, and settings of items
// and rope are changed before the drag so that the verdict sees them. Times are checked as a
// window, from the expected moment to that moment plus kSlack. Most tests finish by checking the
// outcome, or that there is none.
class Anchor : public ItemsLevel {
 protected:
  void SetUp() override { Load("Items_Anchor"); }
  ItemAnchor& crate() const { return Get<ItemAnchor>("HookA/Crate"); }
  // Both children are checked, so a look that is only half switched does not count.
  bool WonLook() const { return Obj("HookA/Crate/Won").activeSelf() && !Obj("HookA/Crate/Normal").activeSelf(); }
  // The crate is a 2D body that is not dynamic until it is dropped, so this turning true marks the
  // drop.
  bool CrateDynamic() const {
    return Get<vt::Rigidbody2D>("HookA/Crate").bodyType == vt::RigidbodyType2D::Dynamic;
  }
  // Pair A-B carries the crate (hook A goes under the front end); pair C-D does not.
  void DragAB() { Drag({{-1.5f, 2.0f}, {1.5f, 2.0f}}); }
  void DragCD() { Drag({{-1.5f, 5.0f}, {1.5f, 5.0f}}); }
};

TEST_F(Anchor, CarriedItemTakesItsWonLookAfterAQuarterAndWinsAtPointSixFive) {
  DragAB();
  ASSERT_TRUE(rope().isAnchorRope);
  ASSERT_TRUE(rope().correctPairing);
  const double lookAt = AfterCheck([&] { return WonLook(); }, 1.0);
  EXPECT_GE(lookAt, 0.15);
  EXPECT_LE(lookAt, 0.15 + kSlack);
  // Counted from the rope check like the look, not from the look: 0.15 s to the verdict and 0.5 s
  // more make 0.65.
  const double wonAt = AfterCheck([&] { return level->isWin; }, 1.0);
  EXPECT_GE(wonAt, 0.65);
  EXPECT_LE(wonAt, 0.65 + kSlack);
  ExpectWon();
  ExpectOutcomeStands();
}

TEST_F(Anchor, CorrectPairingThatDoesNotCarryTheItemDropsItIntoTheZones) {
  DragCD();
  // The pairing is correct and the level is still lost, so an anchored item needs to be carried as
  // well.
  ASSERT_TRUE(rope().correctPairing);
  const double dropAt = AfterCheck([&] { return CrateDynamic(); }, 1.0);
  EXPECT_GE(dropAt, 0.15);
  EXPECT_LE(dropAt, 0.15 + kSlack);
  EXPECT_FALSE(Get<vt::HingeJoint2D>("HookA").enabled()) << "the linked point's hinge lets go";
  EXPECT_FALSE(WonLook());
  ASSERT_GT(RunUntil([&] { return decided(); }, 3.0), 0.0);
  ExpectLost(PoseAt("ItemLose"));
  Frames(2);
  EXPECT_FALSE(Obj("HookA/Crate").activeSelf()) << "hidden 0.01 s after the loss";
  ExpectOutcomeStands();
}

TEST_F(Anchor, StraightIsLoseClearsThePairingAndLeavesACarriedItemHanging) {
  crate().straightIsLose = true;
  DragAB();
  // One saved piece is the straight rope that this rule is about, and the pairing is still correct
  // here; the verdict 0.15 s later clears it.
  ASSERT_EQ(rope().pieceSave.size(), 1u);
  ASSERT_TRUE(rope().correctPairing);
  Seconds(0.15 + kSlack);
  EXPECT_FALSE(rope().correctPairing) << "the verdict changes for every reader";
  // Well past 0.65 s, when a carried crate would otherwise have won.
  Seconds(2.0);
  EXPECT_FALSE(WonLook());
  EXPECT_FALSE(CrateDynamic());
  ExpectUndecided();
}

TEST_F(Anchor, StraightIsLoseDropsAnItemThatIsNotCarried) {
  crate().straightIsLose = true;
  DragCD();
  Seconds(0.15 + kSlack);
  EXPECT_FALSE(rope().correctPairing);
  EXPECT_TRUE(CrateDynamic());
  ASSERT_GT(RunUntil([&] { return decided(); }, 3.0), 0.0);
  ExpectLost(PoseAt("ItemLose"));
}

TEST_F(Anchor, BoxLose2CountsOnlyWhenAsked) {
  for (bool checkBoxLose2 : {false, true}) {
    SCOPED_TRACE(checkBoxLose2 ? "checkBoxLose2" : "no checkBoxLose2");
    if (checkBoxLose2) {
      // Switched off first, so the old level plays no part while a second copy with the same
      // object names is loaded.
      root->SetActive(false);
      scene.Destroy(*root);
      Load("Items_Anchor");
    }
    // Each load brings a fresh zone, so the tag is set again in both passes.
    Obj("Zone").SetTag("BoxLose2");
    crate().checkBoxLose2 = checkBoxLose2;
    DragCD();
    // The result is not asserted, because in the first pass nothing is decided and the full 3 s
    // run out.
    RunUntil([&] { return decided(); }, 3.0);
    if (checkBoxLose2) {
      ExpectLost(PoseAt("ItemLose2"));
    } else {
      ExpectUndecided();
    }
  }
}

TEST_F(Anchor, ExtraConditionDelaysTheLookByTwoSecondsAndTheWinFollows) {
  Obj("HookA/Crate").AddComponent<ItemAnchorExtraCodition>();
  DragAB();
  // The 0.15 s verdict plus the 2 s wait gives 2.15, and the win keeps its 0.5 s distance at 2.65.
  // The limit of 4 s leaves room for both.
  const double lookAt = AfterCheck([&] { return WonLook(); }, 4.0);
  EXPECT_GE(lookAt, 2.15);
  EXPECT_LE(lookAt, 2.15 + kSlack);
  const double wonAt = AfterCheck([&] { return level->isWin; }, 2.0);
  EXPECT_GE(wonAt, 2.65);
  EXPECT_LE(wonAt, 2.65 + kSlack);
  ExpectWon();
  ExpectOutcomeStands();
}

TEST_F(Anchor, ExtraConditionCancelsTheWinWhenTheLevelIsLostMeanwhile) {
  auto& extra = Obj("HookA/Crate").AddComponent<ItemAnchorExtraCodition>();
  DragAB();
  // Half a second is after the verdict at 0.15 s but before the delayed look at 2.15 s, so the
  // loss falls inside the wait.
  Seconds(0.5);
  // Another body loses the level during the two seconds.
  Get<vt::Rigidbody2D>("Spoiler/Loser").bodyType = vt::RigidbodyType2D::Dynamic;
  // At most 0.5 + 1.5 = 2.0 s have passed here, so the loss still comes before 2.15 s.
  ASSERT_GT(RunUntil([&] { return level->isLose; }, 1.5), 0.0);
  // Kept so that the end of the test can show that the cancelled win did not replace the pose of
  // the loss.
  Pose* lostWith = level->poseLose.Get();
  Seconds(3.0);
  EXPECT_FALSE(extra.runWin);
  EXPECT_FALSE(WonLook());
  ExpectLost(lostWith);
}

// ---- elastic ----

class Elastic : public ItemsLevel {
 protected:
  void SetUp() override { Load("Items_Elastic"); }
  ItemElastic& ball() const { return Get<ItemElastic>("Ball"); }
  // Elastic items are bodies of the 3D physics, unlike the crate, so this reads vt::Rigidbody.
  bool Kinematic(const std::string& path) const { return Get<vt::Rigidbody>(path).isKinematic; }
  void DragEF() { Drag({{-1.5f, 2.0f}, {1.5f, 2.0f}}); }
};

TEST_F(Elastic, WinningPairReleasesAtHalfASecondChangesLookAtOneAndAHalfAndWinsAtTwoAndAHalf) {
  EXPECT_TRUE(Kinematic("Ball"));
  EXPECT_FALSE(Get<vt::Collider>("Ball").enabled()) << "off until the rope check";
  DragEF();
  ASSERT_TRUE(rope().isElasticRope);
  ASSERT_TRUE(rope().correctPairing);
  // The modulus is already set when the drag returns, before the frame that switches the collider
  // on.
  EXPECT_FLOAT_EQ(ropeInit().elasticModulus, 2.1f);
  Frames(1);
  EXPECT_TRUE(Get<vt::Collider>("Ball").enabled()) << "on right after the check";
  const double releasedAt = AfterCheck([&] { return !Kinematic("Ball"); }, 1.0);
  EXPECT_GE(releasedAt, 0.5);
  EXPECT_LE(releasedAt, 0.5 + kSlack);
  // The steps add up from the rope check: release at 0.5 s, look 1 s later at 1.5, win another
  // second later at 2.5.
  const double lookAt = AfterCheck([&] { return Obj("Ball/Won").activeSelf(); }, 2.0);
  EXPECT_GE(lookAt, 1.5);
  EXPECT_LE(lookAt, 1.5 + kSlack);
  EXPECT_FALSE(Obj("Ball/Normal").activeSelf());
  const double wonAt = AfterCheck([&] { return level->isWin; }, 2.0);
  EXPECT_GE(wonAt, 2.5);
  EXPECT_LE(wonAt, 2.5 + kSlack);
  ExpectWon();
  ExpectOutcomeStands();
}

TEST_F(Elastic, TurnBeforeReleaseReachesTheAngleThenReleases) {
  ball().isRotate = true;
  ball().angle = 90.0f;
  DragEF();
  const double releasedAt = AfterCheck([&] { return !Kinematic("Ball"); }, 2.0);
  // The turn starts at the usual release time: 0.5 + 0.25 = 0.75 s. The slack applies on both
  // sides here.
  EXPECT_GE(releasedAt, 0.75 - kSlack) << "released when the 0.25 s turn completes";
  EXPECT_LE(releasedAt, 0.75 + kSlack);
  EXPECT_NEAR(Obj("Ball").transform().eulerAngles().z, 90.0f, 1.0f);
}

TEST_F(Elastic, WithoutACorrectPairingOnlyAnItemNoLongerAtALinkedPointIsReleased) {
  // With no winning pairs left, the same drag that wins above gives an incorrect pairing.
  rope().listPairWin.clear();
  Obj("Ball").transform().SetPosition({4.0f, 0.0f, 0.0f});  // above the lose zone
  DragEF();
  ASSERT_FALSE(rope().correctPairing);
  Seconds(0.5 + kSlack);
  EXPECT_FALSE(Kinematic("Ball"));
  // This ball was left at its hook, a linked point, so it stays held while the moved one is let
  // go.
  EXPECT_TRUE(Kinematic("HookG/HungBall"));
  ASSERT_GT(RunUntil([&] { return decided(); }, 3.0), 0.0);
  ExpectLost(PoseAt("ItemLose"));
  Frames(2);
  EXPECT_FALSE(Obj("Ball").activeSelf()) << "hidden 0.01 s after the loss";
  Seconds(3.0);
  EXPECT_TRUE(Kinematic("HookG/HungBall")) << "for the rest of the level";
  ExpectOutcomeStands();
}

TEST_F(Elastic, BoxLoseIsIgnoredWhenNotDetected) {
  rope().listPairWin.clear();
  ball().allowDetectBoxLose = false;
  Obj("Ball").transform().SetPosition({4.0f, 0.0f, 0.0f});
  DragEF();
  Seconds(3.0);
  // From y 0 to below -3 takes it past the zone, so the missing loss is not just a ball that never
  // got there.
  EXPECT_LT(Obj("Ball").transform().position().y, -3.0f) << "the ball fell through the zone";
  ExpectUndecided();
}

}  // namespace
}  // namespace vantrel::items_test
