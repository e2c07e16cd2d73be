// The hanging item, played with the player's drag: a rope laid over the peg between the two
// hooks wins by hanging the lamp; a straight one lets the lamp fall to the lose zone.
#include <gtest/gtest.h>

#include "items/item_hang.h"
#include "items/items_level.h"
#include "platform/physics2d/joint2d.h"
#include "platform/physics3d/collider.h"

namespace vantrel::items_test {
namespace {

constexpr vt::Vec2 kHookA{-1.5f, 2.0f};
constexpr vt::Vec2 kHookB{1.5f, 2.0f};

class Hang : public ItemsLevel {
 protected:
  void SetUp() override { Load("Items_Hang"); }
  // Over the peg: up, across above it, and down onto hook B.
  void DragOverThePeg() { Drag({kHookA, {-1.5f, 4.0f}, {1.5f, 4.0f}, kHookB}); }
  void DragStraight() { Drag({kHookA, kHookB}); }
  bool Kinematic(vt::GameObject& end) const { return end.GetComponent<vt::Rigidbody>()->isKinematic; }
};

TEST_F(Hang, FakeRopePictureShowsDuringTheFirstFrameOnly) {
  // Load has run the level's first frame.
  EXPECT_TRUE(Obj("HangFake").activeSelf());
  Frames(1);
  EXPECT_FALSE(Obj("HangFake").activeSelf());
}

TEST_F(Hang, ElevateColliderIsOffUntilTheRopeCheck) {
  EXPECT_FALSE(Get<vt::Collider>("Lamp/Elevate").enabled());
  DragStraight();
  Frames(2);
  EXPECT_TRUE(Get<vt::Collider>("Lamp/Elevate").enabled());
}

TEST_F(Hang, WrappedWinningPairHidesTheLampShowsTheFakeRopeAndWins) {
  DragOverThePeg();
  ASSERT_TRUE(rope().isCheckedRope);
  ASSERT_TRUE(rope().isHangRope);
  ASSERT_TRUE(rope().correctPairing) << "the rope did not wrap the peg";
  EXPECT_FALSE(ropeInit().gameObject().activeSelf()) << "a wrapped hang rope hides itself";
  const double wonAt = AfterCheck([&] { return level->isWin; }, 1.0);
  EXPECT_GE(wonAt, 0.01);
  EXPECT_LE(wonAt, 0.01 + kSlack);
  EXPECT_FALSE(Obj("Lamp").activeSelf());
  EXPECT_TRUE(Obj("HangFake").activeSelf());
  ExpectWon();
  ExpectOutcomeStands();
}

TEST_F(Hang, WrappedPairThatIsNotAWinningPairLeavesTheLevelToOthers) {
  rope().listPairWin.clear();
  DragOverThePeg();
  ASSERT_TRUE(rope().isHangRope);
  EXPECT_FALSE(rope().correctPairing);
  Seconds(1.0);
  EXPECT_TRUE(Obj("Lamp").activeSelf());
  EXPECT_FALSE(Obj("HangFake").activeSelf());
  ExpectUndecided();
}

TEST_F(Hang, StraightRopeReleasesTheJointsAndTheEndsThenLosesInBoxLose) {
  DragStraight();
  ASSERT_TRUE(rope().fallingFail);
  Frames(2);
  EXPECT_FALSE(Get<vt::HingeJoint2D>("HookA").connectedBody);
  EXPECT_FALSE(Get<vt::HingeJoint2D>("HookB").connectedBody);
  EXPECT_FALSE(Kinematic(front()));
  EXPECT_FALSE(Kinematic(back()));
  ExpectUndecided();

  // The lamp falls into the zone; the loss comes 0.25 s after the contact.
  const double contactAt = RunUntil([&] { return Obj("Lamp").transform().position().y - 0.3f <= -1.3f; }, 3.0);
  ASSERT_GT(contactAt, 0.0);
  const double lostAt = RunUntil([&] { return level->isLose; }, 1.0);
  ASSERT_GT(lostAt, 0.0);
  EXPECT_GE(lostAt - contactAt, 0.25 - kSlack);
  EXPECT_LE(lostAt - contactAt, 0.25 + kSlack);
  ExpectLost(PoseAt("ItemLose"));
  EXPECT_TRUE(Obj("Lamp").activeSelf()) << "hidden 0.01 s after the loss";
  Frames(2);
  EXPECT_FALSE(Obj("Lamp").activeSelf());
  EXPECT_FALSE(front().activeSelf());
  EXPECT_FALSE(back().activeSelf());
  EXPECT_FALSE(ropeInit().gameObject().activeSelf());
  ExpectOutcomeStands();
}

TEST_F(Hang, BoxLoseAfterTheLevelIsDecidedStillHidesTheRope) {
  DragStraight();
  ASSERT_TRUE(rope().fallingFail);
  controller->DOWin();
  ASSERT_GT(RunUntil([&] { return !Obj("Lamp").activeSelf(); }, 3.0), 0.0);
  EXPECT_FALSE(front().activeSelf());
  EXPECT_FALSE(ropeInit().gameObject().activeSelf());
  ExpectWon();
}

}  // namespace
}  // namespace vantrel::items_test
