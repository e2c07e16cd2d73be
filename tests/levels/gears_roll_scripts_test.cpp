// The level scripts that live beside gears and rolling items: level 37's rock and level 40's
// manhole cover decide and then stop their gears; level 44's arrow and level 50's items wait
// until a rolling item has finished its roll.
#include <gtest/gtest.h>

#include <string>

#include "items/item_roll.h"
#include "levels/rock_level37.h"
#include "levels/script_level.h"
#include "platform/physics2d/joint2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/physics3d/rigidbody.h"

namespace vantrel::levels_test {
namespace {

// Not the opposite of MotorsOff: with one gear running and the other stopped, both helpers return
// false, so a half-stopped pair satisfies neither.
bool MotorsOn(const ScriptLevel& run) {
  return run.Get<vt::HingeJoint2D>("Gear1").useMotor && run.Get<vt::HingeJoint2D>("Gear2").useMotor;
}
bool MotorsOff(const ScriptLevel& run) {
  return !run.Get<vt::HingeJoint2D>("Gear1").useMotor && !run.Get<vt::HingeJoint2D>("Gear2").useMotor;
}

// The gears run up to `stopAt` and are off from then on.
void ExpectGearsStopAt(ScriptLevel& run, double stopAt) {
  // The moment just before the deadline is checked first, so stopAt must still lie more than
  // kSlack ahead of the run's clock when this is called.
  run.RunTo(stopAt - kSlack);
  EXPECT_TRUE(MotorsOn(run)) << "the gears stopped early";
  // The wait is a full second so that a late stop is reported with its time by the check below. A
  // failed ASSERT here leaves only this helper; the calling test carries on.
  const double offAt = run.RunUntil([&] { return MotorsOff(run); }, 1.0);
  ASSERT_GT(offAt, 0.0) << "the gears never stopped";
  EXPECT_NEAR(offAt, stopAt, kSlack);
}

// ---- RockLevel37 ----

// The lose zone shows the rock's picture at the contact itself, which times the contact; the win
// run is the same physics with the zone retagged, so its contact falls on the same frame.
TEST(Rock, DecidesHalfASecondAfterTheContactAndStopsTheGearsTwoSecondsAfterIt) {
  // Declared outside the loop because the lose pass measures it and the win pass reuses it.
  // "BoxLose" must therefore stay first in the list.
  double contactAt = -1.0;
  for (const char* tag : {"BoxLose", "BoxWin"}) {
    SCOPED_TRACE(tag);
    const bool wins = std::string(tag) == "BoxWin";
    ScriptLevel run("RockLevel37", 37, json::array(), 1, [&](json& level) { (*FindNode(level, "Zone"))["tag"] = tag; });
    ASSERT_TRUE(run.loaded());
    auto& rock = run.Get<RockLevel37>("Rock");
    auto& body = run.Get<vt::Rigidbody>("Rock");
    ASSERT_GT(run.RunUntil([&] { return rock.isRoll; }, 0.5), 0.0) << "the holder moved, the rock did not roll";
    EXPECT_FALSE(body.isKinematic);
    if (!wins) {
      contactAt = run.RunUntil([&] { return run.level()->poseLose.Get() == run.PoseAt("Smashed"); }, 4.0);
      ASSERT_GT(contactAt, 0.0) << "the rock never reached its zone";
      run.ExpectUndecided();  // the picture at once, the outcome later
    }
    ASSERT_GT(contactAt, 0.0);
    // RunUntil takes a duration, so the deadline contactAt + 1.0 is turned into the time
    // remaining. In the lose pass that is about one second; in the win pass the clock is still
    // shortly after the start of the roll, so the wait also covers the way to the zone.
    ASSERT_GT(run.RunUntil([&] { return run.decided(); }, contactAt + 1.0 - run.Now()), 0.0);
    EXPECT_NEAR((wins ? run.wonAt : run.lostAt) - contactAt, 0.5, kSlack);
    // The gears are timed from the contact, not from the outcome: the decision comes at +0.5 s and
    // the stop at +2.0 s, about 1.5 s later.
    ExpectGearsStopAt(run, contactAt + 2.0);
    if (wins) {
      run.ExpectWon();
    } else {
      run.ExpectLost("Smashed");
    }
    // The sum fits both passes: one popup in total, while the outcome check above tells which way
    // the level went.
    EXPECT_EQ(run.winPopupOpened + run.losePopupOpened, 1);
  }
}

TEST(Rock, RestsHeldWhileItsHolderStaysPut) {
  ScriptLevel run("RockLevel37", 37, json::array(), 1, [](json& level) {
    (*FindNode(level, "Holder"))["components"][0]["Rigidbody2D"]["bodyType"] = "Static";
  });
  ASSERT_TRUE(run.loaded());
  // Two seconds is four times the limit within which the rock has to start rolling in the test
  // above.
  run.RunFor(2.0);
  EXPECT_FALSE(run.Get<RockLevel37>("Rock").isRoll);
  EXPECT_TRUE(run.Get<vt::Rigidbody>("Rock").isKinematic);
  EXPECT_TRUE(MotorsOn(run));
  run.ExpectUndecided();
}

// ---- ManholeCoverLevel40 ----

TEST(ManholeCover, WinsWhenTheWaterHasDrainedAndStopsTheGearsOneAndAHalfSecondsLater) {
  for (const char* tag : {"BoxWin", "BoxLose"}) {
    SCOPED_TRACE(tag);
    ScriptLevel run("ManholeCoverLevel40", 40, json::array(), 1,
                    [&](json& level) { (*FindNode(level, "Zone"))["tag"] = tag; });
    ASSERT_TRUE(run.loaded());
    vt::Transform& water = run.Obj("Water").transform();
    // The first frame with a scale below 1 marks the start of the draining. A negative result
    // means the three seconds ran out, which is what the "BoxLose" pass expects.
    const double drainAt = run.RunUntil([&] { return water.localScale().y < 1.0f; }, 3.0);
    if (std::string(tag) != "BoxWin") {
      EXPECT_LT(drainAt, 0.0) << "a lose zone drains the water";
      EXPECT_FLOAT_EQ(water.localScale().y, 1.0f);
      run.ExpectUndecided();
      continue;
    }
    ASSERT_GT(drainAt, 0.0) << "the cover never reached its zone";
    // Halfway through the 2.5 s drain: the scale must have left 1 but not yet be down at its final
    // 0.15, which tells a gradual drain from a jump.
    const double mid = drainAt + 1.25;
    run.RunTo(mid);
    EXPECT_GT(water.localScale().y, 0.15f + 1e-3f);
    EXPECT_LT(water.localScale().y, 1.0f);
    run.ExpectUndecided();  // the win waits for the water
    ASSERT_GT(run.RunUntil([&] { return run.decided(); }, 2.0), 0.0);
    run.ExpectWon();
    EXPECT_NEAR(run.wonAt - drainAt, 2.5, kSlack);
    EXPECT_NEAR(water.localScale().y, 0.15f, 1e-4f);
    EXPECT_FLOAT_EQ(water.localScale().x, 1.0f);
    // Here the gears are timed from the win, so they stop about 4 s after the draining began (2.5
    // + 1.5).
    ExpectGearsStopAt(run, run.wonAt + 1.5);
  }
}

// ---- ArrowLevel44 ----

TEST(Arrow, ShotWhenTheRollIsDoneAndWinsThreeQuartersOfASecondAfterTheTarget) {
  ScriptLevel run("ArrowLevel44", 44, json::array());
  ASSERT_TRUE(run.loaded());
  auto& roller = run.Get<ItemRoll>("Roller");
  auto& arrow = run.Get<vt::Rigidbody2D>("Arrow");
  vt::Transform& at = run.Obj("Arrow").transform();
  const float startX = at.position().x;
  // The wait ends on either event, so an arrow that leaves early is caught in that frame; the next
  // two checks then tell a timeout from an early shot.
  const double rolledAt = run.RunUntil([&] { return roller.doneRoll || arrow.velocity().x > 0.1f; }, 3.0);
  ASSERT_GT(rolledAt, 0.0) << "the roller never finished";
  ASSERT_TRUE(roller.doneRoll) << "the arrow flew before the roll was done";
  EXPECT_FLOAT_EQ(at.position().x, startX);
  const double shotAt = run.RunUntil([&] { return arrow.velocity().x > 1.0f; }, 1.0);
  ASSERT_GT(shotAt, 0.0) << "never shot";
  EXPECT_NEAR(shotAt, rolledAt, kSlack);
  EXPECT_EQ(arrow.bodyType, vt::RigidbodyType2D::Dynamic);
  EXPECT_FALSE(run.Obj("Drawn").activeSelf());
  EXPECT_TRUE(run.Obj("Loose").activeSelf());

  // The arrow's front reaches the target's left edge (x 2.75): the contact.
  const double hitAt = run.RunUntil([&] { return at.position().x + 0.3f >= 2.75f; }, 2.0);
  ASSERT_GT(hitAt, 0.0);
  // hitAt is the frame in which the arrow's position passes x 2.45, since its front lies 0.3 ahead
  // (2.45 + 0.3 = 2.75). The two delays measured from here, 0.25 s to the cord and 0.5 s to the
  // win, make up the three quarters of a second.
  const double cordAt = run.RunUntil([&] { return run.Obj("Hit").activeSelf(); }, 1.0);
  ASSERT_GT(cordAt, 0.0) << "the cord never showed the hit";
  EXPECT_NEAR(cordAt - hitAt, 0.25, kSlack);
  EXPECT_FALSE(run.Obj("Intact").activeSelf());
  run.ExpectUndecided();
  ASSERT_GT(run.RunUntil([&] { return run.decided(); }, 1.0), 0.0);
  run.ExpectWon();
  EXPECT_NEAR(run.wonAt - cordAt, 0.5, kSlack);
  EXPECT_FALSE(run.Obj("Arrow").activeSelf());
  EXPECT_EQ(arrow.bodyType, vt::RigidbodyType2D::Kinematic);
}

TEST(Arrow, StaysOnTheBowWhileTheRollIsNotDone) {
  // Without its tag the "Stop" object no longer ends the roll, so doneRoll stays false and the
  // arrow is never released.
  ScriptLevel run("ArrowLevel44", 44, json::array(), 1, [](json& level) { (*FindNode(level, "Stop"))["tag"] = "Untagged"; });
  ASSERT_TRUE(run.loaded());
  vt::Transform& at = run.Obj("Arrow").transform();
  const float startX = at.position().x;
  run.RunFor(3.0);
  EXPECT_FALSE(run.Get<ItemRoll>("Roller").doneRoll);
  EXPECT_EQ(run.Get<vt::Rigidbody2D>("Arrow").bodyType, vt::RigidbodyType2D::Kinematic);
  EXPECT_FLOAT_EQ(at.position().x, startX);
  EXPECT_TRUE(run.Obj("Drawn").activeSelf());
  run.ExpectUndecided();
}

// ---- ItemLevel50 ----

struct ItemCase {
  const char* name;
  bool isItemWin;
};

class RollingItems : public ::testing::TestWithParam<ItemCase> {};

TEST_P(RollingItems, HeldUntilTheRollIsDoneThenTheTargetDecidesByTheItem) {
  const ItemCase& c = GetParam();
  // The script is reached by position: ItemLevel50 has to remain the third component of "Item" in
  // the fixture.
  ScriptLevel run("ItemLevel50", 50, json::array(), 1, [&](json& level) {
    (*FindNode(level, "Item"))["components"][2]["ItemLevel50"]["isItemWin"] = c.isItemWin;
  });
  ASSERT_TRUE(run.loaded());
  auto& roller = run.Get<ItemRoll>("Roller");
  auto& item = run.Get<vt::Rigidbody2D>("Item");
  const float startY = run.Obj("Item").transform().position().y;
  const double rolledAt = run.RunUntil([&] { return roller.doneRoll; }, 3.0);
  ASSERT_GT(rolledAt, 0.0) << "the roller never finished";
  // The height is compared exactly, in the frame the roll finishes: a held item must not have sunk
  // at all.
  EXPECT_FLOAT_EQ(run.Obj("Item").transform().position().y, startY) << "the item fell before the roll was done";
  const double freedAt = run.RunUntil([&] { return item.bodyType == vt::RigidbodyType2D::Dynamic; }, 1.0);
  ASSERT_GT(freedAt, 0.0);
  EXPECT_NEAR(freedAt, rolledAt, kSlack);
  ASSERT_GT(run.RunUntil([&] { return run.decided(); }, 3.0), 0.0) << "the item never reached the target";
  // The item disappears whichever way it decides, so this check stands outside the branch.
  EXPECT_FALSE(run.Obj("Item").activeSelf());
  if (c.isItemWin) {
    run.ExpectWon();
  } else {
    run.ExpectLost("Smashed");
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, RollingItems,
                         ::testing::Values(ItemCase{"TheRightItemWins", true}, ItemCase{"AWrongItemLoses", false}),
                         [](const ::testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::levels_test
