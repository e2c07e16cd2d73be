// Determinism: every shipped level's solution, replayed headless twice at the same size and once
// at another, ends in the same --dump-state hash of its bodies and rope.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/content_copy.h"
#include "support/run_app.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

class Determinism : public ::testing::TestWithParam<int> {};

TEST_P(Determinism, SolutionEndsInTheSameStateHashEveryRunAndAtEverySize) {
  const int level = GetParam();
  vt::test::TempDir dir;
  const std::string script = (dir / "solution.json").string();
  std::ofstream(script) << vt::test::ReadShippedLevel(level)["solution"].dump();
  std::vector<std::string> hashes;
  for (const char* size : {"720x1280", "720x1280", "1080x2340"}) {
    vt::test::TempDir data;
    vt::test::AppRun run = vt::test::RunVantrel({"--headless", "--level", std::to_string(level), "--script", script,
                                                 "--seconds", "6", "--size", size, "--data-dir", data.path().string(),
                                                 "--dump-state"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // --dump-state is the last line of the output.
    std::string out = run.out.substr(0, run.out.find_last_not_of('\n') + 1);
    json state = json::parse(out.substr(out.rfind('\n') + 1));
    ASSERT_TRUE(state["level"]["isWin"].get<bool>()) << size << ": the solution did not win";
    ASSERT_GT(state["hashedBodies"].get<int>(), 0);
    hashes.push_back(state["stateHash"].get<std::string>());
  }
  EXPECT_EQ(hashes[0], hashes[1]) << "two runs at the same size differ";
  EXPECT_EQ(hashes[0], hashes[2]) << "the run at another size differs";
}

INSTANTIATE_TEST_SUITE_P(Levels, Determinism, ::testing::Range(1, 11),
                         [](const auto& info) { return "Level_" + std::to_string(info.param); });

}  // namespace
