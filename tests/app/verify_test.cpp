// `vantrel verify` judged on content folders that differ from the real one only in their level:
// the real first level, and copies whose solution or losing attempts are wrong on purpose.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/content_copy.h"
#include "support/run_app.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json RealLevel1() { return vt::test::ReadShippedLevel(1); }

const json kNothing = json::parse(R"([{"t": 1.0, "action": "press", "x": 0, "y": -5}, {"t": 1.1, "action": "release"}])");

// A content folder whose levels/ holds only `level` as Level_1; everything else is the game's.
class Content {
 public:
  explicit Content(const json& level) : copy_({{1, level}}) {}
  std::string path() const { return copy_.path(); }

 private:
  vt::test::ContentCopy copy_;
};

struct Case {
  const char* name;
  json (*level)();
  int exitCode;
  std::vector<std::string> line;  // pieces the report line holds, in this order ("" at the end: nothing after)
};

// True when `text` holds the pieces in order; a last empty piece means the text must end with
// the piece before it.
bool HoldsInOrder(const std::string& text, const std::vector<std::string>& pieces) {
  size_t at = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].empty()) return i > 0 && at == text.size();
    size_t found = text.find(pieces[i], at);
    if (found == std::string::npos || (i == 0 && found != 0)) return false;
    at = found + pieces[i].size();
  }
  return true;
}

const Case kCases[] = {
    {"RealLevelPasses", [] { return RealLevel1(); }, 0,
     {"Level_1: solution won in ", " s; 1/1 losing attempts lost", ""}},
    {"SolutionThatLoses", [] { json l = RealLevel1(); l["solution"] = l["meta"]["losingAttempts"][0]; return l; }, 1,
     {"Level_1: solution lost in ", " s; 1/1 losing attempts lost", ""}},
    {"LosingAttemptThatWins", [] { json l = RealLevel1(); l["meta"]["losingAttempts"].push_back(l["solution"]); return l; }, 1,
     {"Level_1: solution won in ", "; 1/2 losing attempts lost; losing attempt 2 won in ", " s", ""}},
    {"LosingAttemptThatDecidesNothing", [] { json l = RealLevel1(); l["meta"]["losingAttempts"] = json::array({kNothing}); return l; }, 1,
     {"Level_1: solution won in ", "; 0/1 losing attempts lost; losing attempt 1 undecided after ", " s", ""}},
    {"NoLosingAttempts", [] { json l = RealLevel1(); l.erase("meta"); return l; }, 1,
     {"Level_1: solution won in ", "; 0/0 losing attempts lost (the level lists none)", ""}},
    {"NoSolution", [] { json l = RealLevel1(); l.erase("solution"); return l; }, 1,
     {"Level_1: it has no \"solution\" list of actions", ""}},
    {"BrokenAction", [] { json l = RealLevel1(); l["solution"][0]["action"] = "fly"; return l; }, 1,
     {"Level_1: solution broken: its actions are not a valid play script"}},
};

class Verify : public ::testing::TestWithParam<Case> {};

TEST_P(Verify, ReportsTheLevelInOneLineAndExitsByTheOutcome) {
  Content content(GetParam().level());
  vt::test::AppRun run = vt::test::RunVantrel({"verify", "--content", content.path()});
  std::string line = run.out.substr(0, run.out.find('\n'));
  EXPECT_TRUE(HoldsInOrder(line, GetParam().line)) << line << "\nstderr: " << run.err;
  EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Levels, Verify, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VerifyRange, MissingLevelInAGivenRangeFailsAndBadRangesAreRefused) {
  Content content(RealLevel1());
  vt::test::AppRun run = vt::test::RunVantrel({"verify", "--content", content.path(), "--levels", "1-2"});
  EXPECT_NE(run.out.find("Level_1: solution won"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Level_2: no level file"), std::string::npos) << run.out;
  EXPECT_EQ(run.exitCode, 1);
  for (const char* bad : {"0-3", "5-2", "x", "1-101", "1-2-3"}) {
    vt::test::AppRun refused = vt::test::RunVantrel({"verify", "--content", content.path(), "--levels", bad});
    EXPECT_EQ(refused.exitCode, 2) << bad;
    EXPECT_NE(refused.err.find("--levels expects"), std::string::npos) << bad << ": " << refused.err;
  }
}

TEST(VerifyShots, WritesTheStartAndWinPicturesOfEachLevel) {
  Content content(RealLevel1());
  vt::test::TempDir shots;
  vt::test::AppRun run = vt::test::RunVantrel({"verify", "--content", content.path(), "--screenshots", shots.path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  for (const char* file : {"Level_1_start.png", "Level_1_win.png"}) {
    ASSERT_TRUE(fs::exists(shots / file)) << file;
    EXPECT_GT(fs::file_size(shots / file), 10000u) << file << " looks empty";
  }
}

// Several workers forked from a game set up once report every level exactly as one process that
// replays them all itself, in level order, and leave no install folder behind.
TEST(VerifyWorkers, ForkedWorkersReportAsOneProcessAndLeaveNoFolders) {
  json losesAtOnce = RealLevel1();
  losesAtOnce["solution"] = losesAtOnce["meta"]["losingAttempts"][0];
  vt::test::ContentCopy content({{1, RealLevel1()}, {2, vt::test::ReadShippedLevel(2)}, {3, losesAtOnce},
                                 {4, vt::test::ReadShippedLevel(4)}});
  vt::test::TempDir scratch;
  // The workers' install folders go to TMPDIR; it is put back when the test ends, or every later
  // test of this process would make its folders in one that is gone.
  struct TmpDirFor {
    explicit TmpDirFor(const fs::path& dir) {
      if (const char* old = std::getenv("TMPDIR")) before = old;
      setenv("TMPDIR", dir.c_str(), 1);
    }
    ~TmpDirFor() { before ? setenv("TMPDIR", before->c_str(), 1) : unsetenv("TMPDIR"); }
    std::optional<std::string> before;
  } tmpdir(scratch.path());
  auto report = [](const std::string& out) { return out.substr(0, out.rfind("verified 4 levels: ")); };
  vt::test::AppRun alone = vt::test::RunVantrel({"verify", "--content", content.path(), "--jobs", "1"});
  vt::test::AppRun forked = vt::test::RunVantrel({"verify", "--content", content.path(), "--jobs", "3"});
  EXPECT_EQ(alone.exitCode, 1) << alone.out << alone.err;
  EXPECT_EQ(forked.exitCode, 1) << forked.out << forked.err;
  EXPECT_TRUE(HoldsInOrder(alone.out, {"Level_1: solution won", "\nLevel_2: solution won", "\nLevel_3: solution lost",
                                       "\nLevel_4: solution won", "\nverified 4 levels: "}))
      << alone.out;
  EXPECT_EQ(report(alone.out), report(forked.out));
  EXPECT_TRUE(fs::is_empty(scratch.path())) << "an install's folder was left in " << scratch.path();
}

}  // namespace

// `level` with a third ring C that the pull rope also frees the candy with, and a zone reaction
// on the candy that wins without asking whether the pair was the right one: an unintended win.
static json WithPlantedThirdRing(json level) {
  level["children"].push_back(json::parse(
      R"({"prefab": "Prefabs/pieces/HookStatic", "id": "hookC", "overrides": {"name": "HookC", "position": [2.6, 3.2]}})"));
  level["children"][0]["children"][0]["components"].push_back(json::parse(R"({"ItemDetection": {}})"));
  level["overrides"]["children"]["RopeController"]["components"]["RopeController"]["listPairPull"].push_back(
      json::parse(R"({"linkedPoint1": "#hookA", "linkedPoint2": "#hookC"})"));
  return level;
}

// --pairs: the real first level passes; a copy with a third ring that the pull rope also frees
// the candy with, and a zone reaction that wins without asking whether the pair was the right
// one, has an unintended win that is named with the route that won.
TEST(VerifyPairs, PassesTheRealLevelAndNamesAPlantedUnintendedWin) {
  {
    Content content(RealLevel1());
    vt::test::AppRun run = vt::test::RunVantrel({"verify", "--pairs", "--content", content.path()});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(HoldsInOrder(run.out, {"Level_1 pairs: ", " attempts, ", " won, ", " lost, ", " still open\n",
                                       "verified 1 level: ", " s of play in ", " s wall, ", " s CPU\n", ""}))
        << run.out;
  }
  Content content(WithPlantedThirdRing(RealLevel1()));
  vt::test::AppRun run = vt::test::RunVantrel({"verify", "--pairs", "--content", content.path()});
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.out.find("; unintended win: HookA-HookC by HookA -> HookC"), std::string::npos) << run.out;
}

// A "#id" point names its object wherever it is by then: after the rope has taken hook A under
// one of its ends, a press "at": "#hookA" still finds it (a level that drops or presses what the
// rope carries relies on this).
TEST(VerifyPoints, AnIdStillNamesItsObjectAfterTheRopeHasMovedIt) {
  json level = RealLevel1();
  level["solution"].push_back(json::parse(R"({"t": 2.6, "action": "press", "at": "#hookA"})"));
  level["solution"].push_back(json::parse(R"({"t": 2.65, "action": "release"})"));
  Content content(level);
  vt::test::AppRun run = vt::test::RunVantrel({"verify", "--content", content.path()});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ((run.out + run.err).find("has no object"), std::string::npos) << run.out << run.err;
}

// --pairs on a gear puzzle: every attempt first replays the solution's gear drops, so the winning
// pair, which wins only over the gear once it is on its place, is found, and the routes round the
// gear are laid where the gear ends up. A planted unintended pair that wins over the placed gear
// is named with that route.
TEST(VerifyPairs, GearPuzzleTriesThePairsOnlyAfterTheSolutionsGearDrops) {
  std::ifstream in(std::string(VANTREL_TEST_FIXTURES) + "/levels/Gears_Pairs.json");
  const json puzzle = json::parse(in, nullptr, true, true);
  {
    Content content(puzzle);
    vt::test::AppRun run = vt::test::RunVantrel({"verify", "--content", content.path()});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;  // the wrong drop is a losing attempt that loses
    run = vt::test::RunVantrel({"verify", "--pairs", "--content", content.path()});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(HoldsInOrder(run.out, {"Level_1 pairs: 10 attempts, ", " won, "})) << run.out;
    EXPECT_EQ(run.out.find("pairs: 10 attempts, 0 won"), std::string::npos) << "the gear was not put down first:\n" << run.out;
  }
  Content content(WithPlantedThirdRing(puzzle));
  vt::test::AppRun run = vt::test::RunVantrel({"verify", "--pairs", "--content", content.path()});
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  // The gear's core sits on its place (0, 3.4): the route passes 0.4 + 0.45 above it.
  EXPECT_NE(run.out.find("; unintended win: HookA-HookC by HookA -> HookC round Loose/Core on the left: [-1.90, 1.60] [-0.34, 4.18]"),
            std::string::npos)
      << run.out;
}
