// The traps and machines that run on their own clocks: level 99's sliding trap, level 53's pearl
// trap (the same on two runs with one seed) and level 78's ball machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/ball_machine_level78.h"
#include "levels/item_ball_level78.h"
#include "levels/script_level.h"
#include "levels/trap_pearl_level53.h"
#include "platform/physics3d/rigidbody.h"

namespace vantrel::levels_test {
namespace {

TEST(SlidingTrap, APlayerStartsTheTrapWhichSlidesEvenlyIntoTheWinZone) {
  ScriptLevel run("TrapLazeLevel99", 99, json::array());
  ASSERT_TRUE(run.loaded());
  vt::Transform& holder = run.Obj("TrapHolder").transform();
  const double startAt = run.RunUntil([&] { return holder.position().x > -2.0f + 1e-4f; }, 2.0);
  ASSERT_GT(startAt, 0.0) << "the runner did not start the trap";
  run.RunTo(startAt + 1.0);
  EXPECT_NEAR(holder.position().x, -2.0f + 0.75f, 0.03f) << "not a constant speed";
  ASSERT_GT(run.RunUntil([&] { return run.decided(); }, 2.0), 0.0);
  run.ExpectWon();
  run.RunTo(startAt + 2.5);
  EXPECT_NEAR(holder.position().x, -0.5f, 1e-3f);
}

// The flips of the pearl trap, as game seconds after the level's first frame.
std::vector<double> PearlFlips(uint64_t seed) {
  ScriptLevel run("TrapPearlLevel53", 53, json::array(), seed);
  if (!run.loaded()) return {};
  const double start = run.Now();  // the level was loaded during the main scene's set-up
  auto& pearl = run.Get<TrapPearlLevel53>("Pearl");
  std::vector<double> flips;
  bool open = pearl.isOpen;
  while (run.Now() < start + 9.0) {
    run.Frame();
    if (pearl.isOpen != open) {
      open = pearl.isOpen;
      flips.push_back(run.Now() - start);
      EXPECT_EQ(run.Obj("Open").activeSelf(), open);
      EXPECT_EQ(run.Obj("Closed").activeSelf(), !open);
    }
  }
  return flips;
}

TEST(PearlTrap, FirstFlipsBetweenTwoPointOneAndFourSecondsThenEveryTwoTheSameWithOneSeed) {
  const std::vector<double> first = PearlFlips(1);
  ASSERT_GE(first.size(), 3u);
  EXPECT_GE(first[0], 2.1 - 1e-6);
  EXPECT_LE(first[0], 4.0 + kSlack);
  for (size_t i = 1; i < first.size(); ++i) EXPECT_NEAR(first[i] - first[i - 1], 2.0, 1.5 * kFrame);
  EXPECT_EQ(PearlFlips(1), first) << "one seed, two different runs";
  EXPECT_NE(PearlFlips(2)[0], first[0]) << "the start delay ignores the seed";
}

struct MachineCase {
  const char* name;
  const char* zoneTag;  // of the 3D zone the balls fall onto
  bool wins;
};

class BallMachine : public ::testing::TestWithParam<MachineCase> {};

TEST_P(BallMachine, FiresEveryHalfSecondUntilTheLevelIsDecided) {
  const MachineCase& c = GetParam();
  ScriptLevel run("BallMachineLevel78", 78, json::array(), 1, [&](json& level) {
    if (c.zoneTag[0] != '\0') (*FindNode(level, "Zone3D"))["tag"] = c.zoneTag;
  });
  ASSERT_TRUE(run.loaded());
  auto& machine = run.Get<BallMachineLevel78>("Machine");
  const double onAt = run.RunUntil([&] { return machine.isDetected; }, 2.0);
  ASSERT_GT(onAt, 0.0);
  std::vector<double> fired;
  int count = 0;
  while (run.Now() < onAt + 9.0) {
    run.Frame();
    if (machine.count != count) {
      count = machine.count;
      fired.push_back(run.Now() - onAt);
      ASSERT_TRUE(machine.itemBall);
      EXPECT_EQ(machine.itemBall->poseLose.Get(), run.PoseAt("Wet")) << "the ball does not lose with the machine's pose";
      EXPECT_FALSE(machine.rbBall->isKinematic);
    }
  }
  for (size_t i = 0; i < fired.size(); ++i) EXPECT_NEAR(fired[i], 0.5 * static_cast<double>(i + 1), kSlack) << "ball " << i + 1;
  EXPECT_EQ(run.scene().FindObjectsOfType<ItemBallLevel78>().size(), fired.size());
  if (c.zoneTag[0] == '\0') {
    // No ball decided: ten balls, and the loss 2.5 s after the tenth.
    EXPECT_EQ(count, BallMachineLevel78::kBalls);
    run.ExpectLost("Wet");
    EXPECT_NEAR(run.lostAt - onAt, 7.5, kSlack);
  } else {
    // The first ball decided; the machine fired no more once it had.
    const double decidedAt = (c.wins ? run.wonAt : run.lostAt) - onAt;
    ASSERT_GT(decidedAt, 0.0);
    EXPECT_LT(count, 4);
    EXPECT_LT(fired.back(), decidedAt + 1e-6);
    if (c.wins) {
      run.ExpectWon();
    } else {
      run.ExpectLost("Wet");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, BallMachine,
                         ::testing::Values(MachineCase{"NoBallDecides", "", false},
                                           MachineCase{"BallWins", "BoxWin", true},
                                           MachineCase{"BallLoses", "BoxLose", false}),
                         [](const ::testing::TestParamInfo<MachineCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::levels_test
