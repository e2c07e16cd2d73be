// A replay in a game kept for many replays (the verifier's workers: parsed templates, sprite and
// skeleton tables kept, the saved store in memory) ends exactly as the same replay in a game made
// for it alone with its store on disk: same outcome, same game time, same linked pair and the same
// state hash of bodies and rope, whatever was replayed in the kept game before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/replay_game.h"
#include "app/state_hash.h"
#include "support/content_copy.h"

namespace {

using nlohmann::json;
using vantrel::AttemptResult;
using vantrel::ReplayGame;
using vantrel::ReplaySettings;

struct Ending {
  AttemptResult::Outcome outcome = AttemptResult::Outcome::Undecided;
  double seconds = 0.0;
  std::string linked;
  std::string hash;
  int bodies = 0;
};

Ending Play(ReplayGame& game, int level, const json& actions) {
  AttemptResult r = game.Replay(level, actions, "attempt", vantrel::ReplayShots{});
  EXPECT_NE(r.outcome, AttemptResult::Outcome::Broken) << r.problem;
  vantrel::StateHash hash = vantrel::HashState(game.app().scene());
  return {r.outcome, r.seconds, r.linked, hash.hex(), hash.bodies};
}

void ExpectSame(const Ending& fresh, const Ending& reused, const char* what) {
  EXPECT_EQ(fresh.outcome, reused.outcome) << what;
  EXPECT_EQ(fresh.seconds, reused.seconds) << what;
  EXPECT_EQ(fresh.linked, reused.linked) << what;
  EXPECT_EQ(fresh.hash, reused.hash) << what;
  EXPECT_EQ(fresh.bodies, reused.bodies) << what;
}

class ReplayReuse : public ::testing::TestWithParam<int> {};

TEST_P(ReplayReuse, KeptGameEndsEveryAttemptAsAFreshGameWithItsStoreOnDisk) {
  const int level = GetParam();
  const json data = vt::test::ReadShippedLevel(level);
  const json& solution = data.at("solution");
  const json& losing = data.at("meta").at("losingAttempts").at(0);

  // The references: each attempt in a game of its own, the first one in this fresh process.
  ReplaySettings onDisk;
  onDisk.memoryStore = false;
  Ending freshWin;
  Ending freshLoss;
  {
    ReplayGame game(onDisk);
    freshWin = Play(game, level, solution);
  }
  {
    ReplayGame game(onDisk);
    freshLoss = Play(game, level, losing);
  }
  ASSERT_EQ(freshWin.outcome, AttemptResult::Outcome::Won);
  ASSERT_EQ(freshLoss.outcome, AttemptResult::Outcome::Lost);
  ASSERT_GT(freshWin.bodies, 0);

  // One kept game that has already played another level to its win and this level's loss, and
  // then plays each attempt twice: nothing of an earlier replay may reach a later one.
  ReplayGame kept{ReplaySettings{}};
  const int other = level == 1 ? 2 : 1;
  ASSERT_EQ(Play(kept, other, vt::test::ReadShippedLevel(other).at("solution")).outcome, AttemptResult::Outcome::Won);
  for (int round = 0; round < 2; ++round) {
    ExpectSame(freshLoss, Play(kept, level, losing), "losing attempt");
    ExpectSame(freshWin, Play(kept, level, solution), "solution");
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ReplayReuse, ::testing::Values(3, 8),
                         [](const auto& info) { return "Level_" + std::to_string(info.param); });

}  // namespace
