// Scripts whose contacts decide at once: the plain outcomes (levels 24, 26), the see-saw
// launches (46, 65), and a race of two outcomes in which the first one stands.
#include <gtest/gtest.h>

#include <string>

#include "levels/script_level.h"
#include "platform/physics2d/rigidbody2d.h"

namespace vantrel::levels_test {
namespace {

struct OutcomeCase {
  const char* name;
  const char* fixture;
  int level;
  const char* tag;   // of "Zone"/"ZoneA"
  bool wins;
  const char* pose;
};

class PlainOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(PlainOutcome, TheZoneDecides) {
  const OutcomeCase& c = GetParam();
  ScriptLevel run(c.fixture, c.level, json::array(), 1, [&](json& level) {
    json* zone = FindNode(level, "Zone");
    if (zone == nullptr) zone = FindNode(level, "ZoneA");
    (*zone)["tag"] = c.tag;
  });
  ASSERT_TRUE(run.loaded());
  const bool boom = c.level == 24;
  vt::GameObject& body = run.Obj(boom ? "Bomb" : "Char");
  ASSERT_GT(run.RunUntil([&] { return run.decided(); }, 3.0), 0.0);
  if (c.wins) {
    run.ExpectWon();
  } else {
    run.ExpectLost(c.pose);
  }
  if (boom) {
    EXPECT_FALSE(body.activeSelf()) << "the charge stays after its bang";
  } else {
    EXPECT_EQ(run.Obj("CharBefore").activeSelf(), !c.wins);
    EXPECT_EQ(run.Obj("Happy").activeSelf(), c.wins);
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, PlainOutcome,
                         ::testing::Values(OutcomeCase{"Boom24Win", "BoomLevel24", 24, "BoxWin", true, ""},
                                           OutcomeCase{"Boom24Lose", "BoomLevel24", 24, "BoxLose", false, "Burnt"},
                                           OutcomeCase{"Char26Win", "CharLevel26", 26, "BoxWin", true, ""},
                                           OutcomeCase{"Char26Lose", "CharLevel26", 26, "BoxLose", false, "Smashed"}),
                         [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

// Two charges race: the left one loses in zone A, the right one reaches the win zone B half a
// second later. The loss stands, with its own picture, and only the lose popup opens, once.
TEST(Outcomes, TheFirstOfTwoRacingScriptsStandsAndThePopupShowsOnce) {
  ScriptLevel run("BoomLevel24", 24, json::array(), 1, [](json& level) {
    (*FindNode(level, "ZoneA"))["tag"] = "BoxLose";
    (*FindNode(level, "ZoneB"))["tag"] = "BoxWin";
  });
  ASSERT_TRUE(run.loaded());
  ASSERT_GT(run.RunUntil([&] { return run.decided(); }, 3.0), 0.0);
  ASSERT_GT(run.RunUntil([&] { return !run.Obj("Bomb2").activeSelf(); }, 3.0), 0.0) << "the second charge never arrived";
  EXPECT_GT(run.Now() - run.lostAt, 0.2) << "the two outcomes did not come apart";
  run.RunFor(3.0);  // past the end sequence and the popup
  run.ExpectLost("Burnt");
  EXPECT_EQ(run.losePopupOpened, 1);
  EXPECT_EQ(run.winPopupOpened, 0);
  EXPECT_EQ(run.log.Count("Fail 24"), 1);
  EXPECT_EQ(run.log.Count("Complete 24"), 0);
}

struct LaunchCase {
  const char* name;
  const char* fixture;
  int level;
  const char* body;
  float direction;  // sign of the throw's x
};

class SeeSaw : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(SeeSaw, TheSeeSawThrowsTheBodyIntoTheWinZone) {
  const LaunchCase& c = GetParam();
  ScriptLevel run(c.fixture, c.level, json::array());
  ASSERT_TRUE(run.loaded());
  auto& body = run.Get<vt::Rigidbody2D>(c.body);
  ASSERT_GT(run.RunUntil([&] { return body.velocity().y > 3.0f; }, 2.0), 0.0) << "not thrown up";
  EXPECT_GT(body.velocity().x * c.direction, 1.0f) << "thrown the wrong way";
  ASSERT_GT(run.RunUntil([&] { return run.decided(); }, 4.0), 0.0);
  run.ExpectWon();
  if (c.level == 46) {
    EXPECT_FALSE(run.Obj(c.body).activeSelf());
    EXPECT_EQ(body.bodyType, vt::RigidbodyType2D::Static);
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, SeeSaw,
                         ::testing::Values(LaunchCase{"Char46", "CharLevel46", 46, "Char", 1.0f},
                                           LaunchCase{"Rock65", "RockLevel65", 65, "Rock", -1.0f}),
                         [](const ::testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::levels_test
