// Bodies set going by the rope check (levels 14, 23, 30, 34, 42, 54, 66): thrown 3D bodies, the
// boxes pushed once all are free, the propeller, the falling item with its win condition, and
// the outcome read when a mover stops.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "levels/item_falling_level14.h"
#include "levels/script_level.h"
#include "levels/water_balloon_level23.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"

namespace vantrel::levels_test {
namespace {

using Point = std::pair<float, float>;
// The rope ends shared by the tests below. A and B lie level, 4 units apart; C lies higher and in
// the middle and is used only for the mover of level 30.
constexpr Point kA{-2.0f, 1.0f};
constexpr Point kB{2.0f, 1.0f};
constexpr Point kC{0.0f, 3.5f};

// The drag begins at 0.3 s unless told otherwise, so a test that looks at 0.25 s sees the level
// before the player has touched it.
json RopeFrom(Point from, Point to, double at = 0.3) { return Drag(at, {from, to}, 0.4); }

// ---- thrown bodies ----

struct ThrowCase {
  const char* name;
  const char* fixture;
  int level;
  const char* body;
  double delay;       // seconds from the check to the throw
  // Multiplied with the measured speed, it turns a throw to the expected side into a positive
  // number: -1 and a speed of -3 give 3, while a throw to the right would give -3.
  float direction;    // sign of the throw's x
  const char* tag;    // of "Zone"
  const char* pose;   // "" for a win
};

class Thrown : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(Thrown, HeldUntilTheCheckThenThrownIntoTheZone) {
  const ThrowCase& c = GetParam();
  // The callback edits the level's JSON before it is loaded, so the zone has its tag from the
  // first frame on.
  ScriptLevel run(c.fixture, c.level, RopeFrom(kA, kB), 1, [&](json& level) { (*FindNode(level, "Zone"))["tag"] = c.tag; });
  ASSERT_TRUE(run.loaded());
  auto& body = run.Get<vt::Rigidbody>(c.body);
  auto& collider = run.Get<vt::Collider>(c.body);
  run.RunTo(0.25);
  EXPECT_TRUE(body.isKinematic);
  // A held body must be out of reach of contacts as well as of gravity, so the collider is tested
  // together with the kinematic flag.
  EXPECT_FALSE(collider.enabled());
  const double thrownAt = run.RunUntil([&] { return body.velocity().x * c.direction > 1.0f; }, 3.0);
  ASSERT_GT(thrownAt, 0.0) << "never thrown";
  // The time is measured from the check and not from the start of the level, as the check depends
  // on when the drag ends.
  EXPECT_NEAR(thrownAt - run.checkedAt, c.delay, kSlack);
  EXPECT_TRUE(collider.enabled());
  EXPECT_GT(body.velocity().y, 0.5f) << "not thrown upwards";
  ASSERT_GT(run.RunUntil([&] { return run.decided(); }, 3.0), 0.0);
  // An empty pose in the table marks a winning case, so there is no separate field for the
  // outcome.
  if (c.pose[0] == '\0') {
    run.ExpectWon();
  } else {
    run.ExpectLost(c.pose);
    // Only a lost throw hides the body; the winning branch makes no claim about it.
    EXPECT_FALSE(run.Obj(c.body).activeSelf());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, Thrown,
    ::testing::Values(ThrowCase{"Arrow42Wins", "ArrowLevel42", 42, "Arrow", 0.0, -1.0f, "BoxWin", ""},
                      ThrowCase{"Pan66Wins", "ItemPanLevel66", 66, "Pan", 0.5, -1.0f, "BoxWin", ""},
                      ThrowCase{"Pan66Loses", "ItemPanLevel66", 66, "Pan", 0.5, -1.0f, "BoxLose", "Smashed"}),
    [](const ::testing::TestParamInfo<ThrowCase>& info) { return std::string(info.param.name); });

struct BalloonCase {
  const char* name;
  const char* low;    // tag of the low zone (reached first)
  const char* high;   // tag of the high zone
  // With -1, the tags tell which balloon loses: LowLosesWithPose1 is lost at the first arrival,
  // HighLosesWithPose2 only at the second.
  int outcome;        // 1 won when the second arrives, -1 lost
  const char* pose;
};

class Balloons : public ::testing::TestWithParam<BalloonCase> {};

TEST_P(Balloons, TheSecondBalloonInAWinZoneWins) {
  const BalloonCase& c = GetParam();
  ScriptLevel run("WaterBalloonLevel23", 23, RopeFrom(kA, kB), 1, [&](json& level) {
    (*FindNode(level, "ZoneLow"))["tag"] = c.low;
    (*FindNode(level, "ZoneHigh"))["tag"] = c.high;
  });
  ASSERT_TRUE(run.loaded());
  auto& low = run.Get<WaterBalloonLevel23>("BalloonLow");
  auto& high = run.Get<WaterBalloonLevel23>("BalloonHigh");
  // Also stops on a decision, because a low balloon in a lose zone ends the level without having
  // to set isDetectWin.
  const double firstAt = run.RunUntil([&] { return low.isDetectWin || run.decided(); }, 4.0);
  ASSERT_GT(firstAt, 0.0) << "the low balloon never arrived";
  EXPECT_GT(firstAt - run.checkedAt, 0.5) << "thrown before the half second";
  // Skips the case in which the low balloon loses, as the level is already decided there and no
  // second arrival is awaited.
  if (c.outcome > 0 || std::string(c.low) == "BoxWin") {
    EXPECT_TRUE(low.isDetectWin);
    run.ExpectUndecided();  // the first balloon alone does nothing
    ASSERT_GT(run.RunUntil([&] { return run.decided(); }, 3.0), 0.0);
    // The two arrivals must lie more than two frames apart. Otherwise the undecided check above
    // could not show that the first balloon alone is not enough.
    EXPECT_GT(run.Now(), firstAt + 2.0 * kFrame) << "both arrived in one frame: the order is not shown";
  }
  if (c.outcome > 0) {
    run.ExpectWon();
    EXPECT_TRUE(high.isDetectWin);
  } else {
    run.ExpectLost(c.pose);
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, Balloons,
                         ::testing::Values(BalloonCase{"BothArriveSecondWins", "BoxWin", "BoxWin", 1, ""},
                                           BalloonCase{"LowLosesWithPose1", "BoxLose", "BoxWin", -1, "Smashed"},
                                           BalloonCase{"HighLosesWithPose2", "BoxWin", "BoxLose2", -1, "Wet"}),
                         [](const ::testing::TestParamInfo<BalloonCase>& info) { return std::string(info.param.name); });

// ---- ControlBoxLevel54 ----

TEST(Boxes, PushedOnceWhenTheLastBoxIsFreeAndNeverWhileOneIsHeld) {
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "box 2 held for ever" : "box 2 freed");
    ScriptLevel run("ControlBoxLevel54", 54, RopeFrom(kA, kB), 1, [&](json& level) {
      // Removes the component by its position, so the order of Box2's components in the fixture
      // matters: another order would take away something else.
      if (held) (*FindNode(level, "Box2"))["components"].erase(2);  // no elastic item lets it go
    });
    ASSERT_TRUE(run.loaded());
    auto& box1 = run.Get<vt::Rigidbody>("Box1");
    // Box 1 is watched in both rounds although box 2 is the one held, since a push must wait until
    // all boxes are free.
    const double pushedAt = run.RunUntil([&] { return box1.velocity().x < -0.5f; }, 4.0);
    ASSERT_GT(run.checkedAt, 0.0);
    if (held) {
      // A negative time means that 4 s went by without a push.
      EXPECT_LT(pushedAt, 0.0) << "pushed while box 2 is kinematic";
      EXPECT_TRUE(run.Get<vt::Rigidbody>("Box2").isKinematic);
    } else {
      ASSERT_GT(pushedAt, 0.0);
      // Box 2 comes free half a second after the check, and the push has to follow at that moment.
      EXPECT_NEAR(pushedAt - run.checkedAt, 0.5, kSlack) << "not pushed when box 2 came free";
      EXPECT_LT(run.Get<vt::Rigidbody>("Box2").velocity().x, -0.5f);
    }
  }
}

// ---- ItemLevel34 ----

TEST(Propeller, StartsAtTheCheckAndPausesWhenTheBodyWins) {
  ScriptLevel run("ItemLevel34", 34, RopeFrom(kA, kB));
  ASSERT_TRUE(run.loaded());
  vt::Transform& propeller = run.Obj("Propeller").transform();
  auto& collider = run.Get<vt::Collider>("Propeller");
  const float startX = propeller.position().x;
  run.RunTo(0.5);
  // The drag began at 0.3 s but the check has not come yet, so touching the rope alone must not
  // start the propeller.
  EXPECT_FLOAT_EQ(propeller.position().x, startX) << "turning before the check";
  EXPECT_FALSE(collider.enabled());
  // An exact comparison is enough, because the propeller stands still until it is started and its
  // first step already changes x.
  ASSERT_GT(run.RunUntil([&] { return propeller.position().x != startX; }, 2.0), 0.0) << "never started";
  EXPECT_NEAR(run.Now() - run.checkedAt, 0.0, kSlack);
  EXPECT_TRUE(collider.enabled());
  ASSERT_GT(run.RunUntil([&] { return run.decided(); }, 4.0), 0.0);
  run.ExpectWon();
  // One more frame lets the pause take hold before the resting place is recorded; movement in the
  // deciding frame would otherwise look like turning on.
  run.Frame();
  const float pausedX = propeller.position().x;
  run.RunFor(1.0);
  EXPECT_FLOAT_EQ(propeller.position().x, pausedX) << "still turning after the win";
}

// ---- ItemFallingLevel14 ----

TEST(FallingItem, LosesInItsZoneAndShowsItsLostLook) {
  // Untagging the win zone lets the item fall through it to the lose zone; the next test keeps the
  // tag.
  ScriptLevel run("ItemFallingLevel14", 14, RopeFrom(kA, kB), 1,
                  [](json& level) { (*FindNode(level, "WinZone"))["tag"] = "Untagged"; });
  ASSERT_TRUE(run.loaded());
  auto& body = run.Get<vt::Rigidbody>("Item");
  run.RunTo(0.25);
  EXPECT_TRUE(body.isKinematic) << "falls before the check";
  ASSERT_GT(run.RunUntil([&] { return run.decided(); }, 4.0), 0.0);
  EXPECT_GT(run.lostAt, run.checkedAt);
  run.ExpectLost("Smashed");
  // The loss stops the item where it is: the body is held again and the collider is off, while a
  // won item falls on.
  EXPECT_TRUE(body.isKinematic);
  EXPECT_FALSE(run.Get<vt::Collider>("Item").enabled());
  EXPECT_FALSE(run.Obj("LookBe").activeSelf());
  EXPECT_TRUE(run.Obj("LookLose").activeSelf());
  // The won look appears with a delay, so its absence has to be checked some seconds after the
  // loss.
  run.RunFor(3.5);
  EXPECT_FALSE(run.Obj("LookWin").activeSelf()) << "a lost level shows the won look";
}

TEST(FallingItem, IgnoresItsLoseZoneOnceWonAndShowsTheWonLookAfterTheCondition) {
  ScriptLevel run("ItemFallingLevel14", 14, RopeFrom(kA, kB));
  ASSERT_TRUE(run.loaded());
  auto& body = run.Get<vt::Rigidbody>("Item");
  ASSERT_GT(run.RunUntil([&] { return run.decided(); }, 3.0), 0.0);
  run.ExpectWon();
  // The item reaches its lose zone after the win and goes on falling.
  ASSERT_GT(run.RunUntil([&] { return run.Obj("Item").transform().position().y < -3.5f; }, 3.0), 0.0);
  // Repeated on purpose of the lose zone: the item has now passed it, and the win must still
  // stand.
  run.ExpectWon();
  EXPECT_FALSE(body.isKinematic);
  EXPECT_FALSE(run.Obj("LookLose").activeSelf());
  const double lookAt = run.RunUntil([&] { return run.Obj("LookWin").activeSelf(); }, 4.0);
  ASSERT_GT(lookAt, 0.0);
  // The delay counts from the rope check, not from the win: 2 s for the condition and then
  // kShowWinSeconds.
  EXPECT_NEAR(lookAt - run.checkedAt, 2.0 + ItemFallingLevel14::kShowWinSeconds, kSlack);
  EXPECT_FALSE(run.Obj("LookBe").activeSelf());
}

// ---- ItemLevel30 ----

TEST(MoverOutcome, DecidedWhenTheMoverStopsByWhetherTheBodyReachedTheWinZone) {
  for (const char* tag : {"BoxWin", "Untagged"}) {
    SCOPED_TRACE(tag);
    // Each round builds its own level, so nothing of the first outcome carries over to the second.
    ScriptLevel run("ItemLevel30", 30, RopeFrom(kA, kC), 1, [&](json& level) { (*FindNode(level, "Zone"))["tag"] = tag; });
    ASSERT_TRUE(run.loaded());
    ASSERT_GT(run.RunUntil([&] { return run.decided(); }, 4.0), 0.0);
    // ObjMoveRightLeft's default slide: 1.5 units in 1.5 s after the check.
    const double at = run.decided() && run.level()->isWin ? run.wonAt : run.lostAt;
    // Both tags are held to the same moment: reaching the zone earlier must not win early, and a
    // miss must not lose before the slide has ended.
    EXPECT_NEAR(at - run.checkedAt, 1.5, kSlack);
    if (std::string(tag) == "BoxWin") {
      run.ExpectWon();
    } else {
      run.ExpectLost("Smashed");
    }
  }
}

}  // namespace
}  // namespace vantrel::levels_test
