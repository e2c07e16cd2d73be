// The press-to-drop family (levels 39, 46, 51, 65): a press on the hanging object drops it into
// the level, where what it meets decides; a press on an object already loose does nothing.
#include <gtest/gtest.h>

#include <string>

#include "levels/script_level.h"
#include "platform/physics2d/rigidbody2d.h"

namespace vantrel::levels_test {
namespace {

struct DropCase {
  const char* name;
  const char* fixture;
  int level;
  const char* object;     // the script's object
  const char* zone;       // the object retagged, "" for none
  const char* tag;
  bool wins;
  const char* pose;       // lose picture when it loses
};

class PressToDrop : public ::testing::TestWithParam<DropCase> {};

TEST_P(PressToDrop, APressDropsTheObjectAndWhatItMeetsDecides) {
  const DropCase& c = GetParam();
  const vt::Vec2 at = c.level == 65 ? vt::Vec2{-0.5f, 2.8f} : vt::Vec2{0.0f, 2.4f};
  // A press beside the object first: it stays where it hangs.
  ScriptLevel run(c.fixture, c.level, Join({Tap(0.5, at.x + 2.0f, at.y), Tap(1.0, at.x, at.y)}), 1, [&](json& level) {
    if (c.zone[0] != '\0') (*FindNode(level, c.zone))["tag"] = c.tag;
  });
  ASSERT_TRUE(run.loaded());
  vt::GameObject& object = run.Obj(c.object);
  run.RunTo(0.9);
  EXPECT_NE(object.transform().parent(), &run.level()->transform()) << "a press beside it dropped it";
  EXPECT_EQ(object.GetComponent<vt::Rigidbody2D>()->bodyType, vt::RigidbodyType2D::Kinematic);
  run.RunTo(1.1);
  EXPECT_EQ(object.transform().parent(), &run.level()->transform()) << "the press did not drop it into the level";
  EXPECT_EQ(object.GetComponent<vt::Rigidbody2D>()->bodyType, vt::RigidbodyType2D::Dynamic);
  ASSERT_GT(run.RunUntil([&] { return run.decided(); }, 4.0), 0.0) << "nothing decided the level";
  if (c.wins) {
    run.ExpectWon();
  } else {
    run.ExpectLost(c.pose);
  }
  // It goes on to meet the rest of the level; the first outcome stands.
  run.RunFor(2.0);
  if (c.wins) {
    run.ExpectWon();
  } else {
    run.ExpectLost(c.pose);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, PressToDrop,
    ::testing::Values(DropCase{"Rock46Win", "ItemRockLevel46", 46, "Rock", "", "", true, ""},
                      DropCase{"Rock46Lose", "ItemRockLevel46", 46, "Rock", "Zone", "BoxLose", false, "Smashed"},
                      // The ramp is met first, then the "BoxWin" ground: lost stays lost.
                      DropCase{"SpiderLoseThenWin", "SpiderLevel51", 51, "Spider", "", "", false, "Smashed"},
                      DropCase{"SpiderLose2", "SpiderLevel51", 51, "Spider", "Ramp", "BoxLose2", false, "Wet"},
                      DropCase{"SpiderWin", "SpiderLevel51", 51, "Spider", "Ramp", "BoxWin", true, ""},
                      DropCase{"DoorLose2", "DoorLevel39", 39, "Door", "Ramp", "BoxLose2", false, "Wet"},
                      DropCase{"DoorLoseThenWin", "DoorLevel39", 39, "Door", "", "", false, "Smashed"},
                      DropCase{"DoorWin", "DoorLevel39", 39, "Door", "Ramp", "Untagged", true, ""},
                      DropCase{"OtherRock65Lose", "OtherRockLevel65", 65, "Rock", "", "", false, "Smashed"}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// A second press on an object that already lies loose in the level changes nothing: it is not
// moved again and its body is left as it is (held still here, so a second drop would show).
TEST(PressToDrop, APressOnADroppedObjectDoesNothing) {
  for (const char* fixture : {"ItemRockLevel46", "SpiderLevel51", "DoorLevel39"}) {
    SCOPED_TRACE(fixture);
    const std::string name = fixture;
    const int number = name == "ItemRockLevel46" ? 46 : name == "SpiderLevel51" ? 51 : 39;
    const char* object = number == 46 ? "Rock" : number == 51 ? "Spider" : "Door";
    ScriptLevel run(fixture, number, Join({Tap(1.0, 0.0f, 2.4f), Tap(1.5, 0.0f, 2.4f)}), 1, [&](json& level) {
      // Nothing below decides: the object only falls.
      for (const char* zone : {"Zone", "Ramp", "Ground"}) {
        if (json* node = FindNode(level, zone)) (*node)["tag"] = "Untagged";
      }
    });
    ASSERT_TRUE(run.loaded());
    run.RunTo(1.2);
    vt::GameObject& o = run.Obj(object);
    ASSERT_EQ(o.transform().parent(), &run.level()->transform());
    // Caught in the air where the second press lands.
    auto* body = o.GetComponent<vt::Rigidbody2D>();
    body->bodyType = vt::RigidbodyType2D::Kinematic;
    body->SetVelocity({0.0f, 0.0f});
    o.transform().SetPosition({0.0f, 2.4f, 0.0f});
    run.RunTo(2.0);
    EXPECT_EQ(body->bodyType, vt::RigidbodyType2D::Kinematic) << "the second press dropped it again";
    EXPECT_EQ(o.transform().parent(), &run.level()->transform());
    run.ExpectUndecided();
  }
}

// The cart that holds level 65's rock slides right down its rail but is held at the right limit
// while the rock hangs from it.
TEST(PressToDrop, OtherRockKeepsItsHolderWithinTheLimits) {
  ScriptLevel run("OtherRockLevel65", 65, json::array());
  ASSERT_TRUE(run.loaded());
  vt::GameObject& cart = run.Obj("Cart");
  float largest = -10.0f;
  while (run.Now() < 2.9) {
    run.Frame();
    largest = std::max(largest, cart.transform().position().x);
  }
  EXPECT_NEAR(cart.transform().position().x, 1.0f, 0.01f) << "the cart did not reach the limit";
  EXPECT_LE(largest, 1.0f + 1e-3f);
}

}  // namespace
}  // namespace vantrel::levels_test
