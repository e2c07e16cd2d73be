// The rolling item: the loss half a second after a wrong or same-type roll check, the core
// colliders held off until the check, the rope ends locked and made kinematic as the item asks,
// and the stop, win and lose zones.
#include <gtest/gtest.h>

#include <string>

#include "gears/gear.h"
#include "items/item_roll.h"
#include "items/items_level.h"
#include "platform/physics2d/joint2d.h"
#include "platform/physics3d/collider.h"

namespace vantrel::items_test {
namespace {

class Roll : public ItemsLevel {
 protected:
  void SetUp() override { Load("Items_Roll"); }
  ItemRoll& item() const { return Get<ItemRoll>("Ball"); }
  vt::Rigidbody& body(vt::GameObject& end) const { return *end.GetComponent<vt::Rigidbody>(); }
  // Moves the ball (a kinematic body carried by its transform) into a zone.
  void BallTo(const std::string& zone) {
    Obj("Ball").transform().SetPosition(Obj(zone).transform().position());
    Frames(3);
  }
  bool GearsStopped() const {
    for (const char* g : {"Gear1", "Gear2"}) {
      if (Get<vt::HingeJoint2D>(g).useMotor || Get<vt::Rigidbody2D>(g).constraints != vt::kFreezeRotation) return false;
    }
    return true;
  }
};

struct PairCase {
  const char* name;
  const char* start;
  const char* end;
  bool correct;  // the pair is a winning pair
  bool loses;
  friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }
};

class RollPairs : public Roll, public ::testing::WithParamInterface<PairCase> {};

TEST_P(RollPairs, WrongOrSameTypePairsLoseHalfASecondAfterTheCheck) {
  const PairCase& c = GetParam();
  Link(c.start, c.end);
  Check(c.correct ? std::initializer_list<RopeFlag>{&RopeController::isRollRope, &RopeController::correctPairing}
                  : std::initializer_list<RopeFlag>{&RopeController::isRollRope});
  const double at = AfterCheck([&] { return decided(); }, 1.5);
  if (!c.loses) {
    EXPECT_LT(at, 0.0) << "the zones decide this level";
    return;
  }
  EXPECT_GE(at, 0.5);
  EXPECT_LE(at, 0.5 + kSlack);
  ExpectLost(PoseAt("ItemLose"));
}

INSTANTIATE_TEST_SUITE_P(Pairs, RollPairs,
                         ::testing::Values(PairCase{"StaticToDynamicWinning", "PointS", "PointD", true, false},
                                           PairCase{"DynamicToStaticWinning", "PointD", "PointS", true, false},
                                           PairCase{"BothStatic", "PointS", "PointT", true, true},
                                           PairCase{"NotAWinningPair", "PointT", "PointD", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Roll, CoreCollidersAreOffUntilTheCheck) {
  for (const char* core : {"Gear1/Core", "Gear2/Core"}) EXPECT_FALSE(Get<vt::SphereCollider>(core).enabled());
  Seconds(0.5);
  EXPECT_FALSE(Get<vt::SphereCollider>("Gear1/Core").enabled());
  Link("PointS", "PointD");
  Check({&RopeController::isRollRope, &RopeController::correctPairing});
  Frames(2);
  for (const char* core : {"Gear1/Core", "Gear2/Core"}) EXPECT_TRUE(Get<vt::SphereCollider>(core).enabled());
}

TEST_F(Roll, BothFreezeFlagsLeaveTheMovingEndWithItsYAndRotationsLocked) {
  item().freezePosX = true;
  item().freezePosY = true;
  // The roll tie from a static start: the front end sits under the start point, the back end
  // (still the rope's moving end) carries the dynamic point.
  front().transform().SetParent(&Obj("PointS").transform(), true);
  Link("PointS", "PointD");
  Check({&RopeController::isRollRope, &RopeController::correctPairing});
  Frames(2);
  EXPECT_EQ(body(back()).constraints, vt::RigidbodyConstraints::FreezePositionY | vt::RigidbodyConstraints::FreezeRotation);
  EXPECT_EQ(body(front()).constraints, vt::RigidbodyConstraints::FreezeRotation) << "the tied end keeps only the rotation lock";
}

TEST_F(Roll, KinematicEndIsMadeKinematicAgainJustAfterTheControllerFreesIt) {
  item().isKinematicLinkedPoint = true;
  // A real roll link from the static point: the controller frees the back end after 0.15 s.
  Drag({Obj("PointS").transform().position().xy(), Obj("PointD").transform().position().xy()});
  ASSERT_TRUE(rope().isCheckedRope);
  ASSERT_TRUE(rope().isAnchorByFrontEnd);
  const double freed = AfterCheck([&] { return !body(back()).isKinematic; }, 0.5);
  ASSERT_GT(freed, 0.0);
  EXPECT_NEAR(freed, 0.15, kSlack);
  const double again = AfterCheck([&] { return body(back()).isKinematic; }, 0.5);
  ASSERT_GT(again, 0.0);
  EXPECT_GE(again, 0.151);
  EXPECT_LE(again, 0.151 + kFrame + kSlack);
}

TEST_F(Roll, StopRollStopsEveryGearSetsDoneRollAndSwitchesTheZoneOff) {
  ASSERT_TRUE(Get<vt::HingeJoint2D>("Gear1").useMotor);
  controller->DOLose();  // whatever the level's state
  BallTo("Stop");
  EXPECT_TRUE(item().doneRoll);
  EXPECT_TRUE(GearsStopped());
  EXPECT_FALSE(Obj("Stop").activeSelf());
}

TEST_F(Roll, WinZoneWinsWithTheAfterLookAndSwitchesOff) {
  BallTo("Win");
  ExpectWon();
  EXPECT_FALSE(Obj("Ball/Before").activeSelf());
  EXPECT_TRUE(Obj("Ball/After").activeSelf());
  EXPECT_FALSE(Obj("Win").activeSelf());
}

TEST_F(Roll, LoseZoneLosesWithThePose) {
  BallTo("Lose");
  ExpectLost(PoseAt("ItemLose"));
  EXPECT_TRUE(Obj("Ball/After").activeSelf());
}

TEST_F(Roll, WithoutCheckColliderTheZonesAreIgnoredButStopRollStillActs) {
  item().allowCheckCollider = false;
  BallTo("Win");
  BallTo("Lose");
  ExpectUndecided();
  EXPECT_TRUE(Obj("Win").activeSelf());
  EXPECT_TRUE(Obj("Ball/Before").activeSelf());
  BallTo("Stop");
  EXPECT_TRUE(item().doneRoll);
  EXPECT_TRUE(GearsStopped());
}

TEST_F(Roll, WinAfterAnEarlierLossStillSwitchesTheLooksButDoesNotWin) {
  Link("PointS", "PointT");
  Check({&RopeController::isRollRope, &RopeController::correctPairing});
  ASSERT_GT(AfterCheck([&] { return decided(); }, 1.0), 0.0);
  BallTo("Win");
  EXPECT_TRUE(Obj("Ball/After").activeSelf());
  EXPECT_FALSE(Obj("Win").activeSelf());
  ExpectLost(PoseAt("ItemLose"));
}

}  // namespace
}  // namespace vantrel::items_test
