// The vantrel executable run headless, as scripts and CI use it.
#include <gtest/gtest.h>

#include "support/run_app.h"
#include "support/temp_dir.h"

namespace vt::test {
namespace {

TEST(HeadlessAppTest, RunsTheMainSceneForTheGivenTime) {
  TempDir data;
  AppRun run = RunVantrel({"--headless", "--seconds", "0.5", "--data-dir", data.path().string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The store is created even in a short run; the flag tests rely on this when they take a missing
  // file as proof of a refusal.
  EXPECT_TRUE(std::filesystem::exists(data / "vantrel.db"));
}

TEST(HeadlessAppTest, MissingMainSceneIsOneErrorLineNamingTheFile) {
  TempDir data;
  TempDir content;
  // The content folder exists but is empty, so the main scene is the first thing the run can't
  // find.
  AppRun run = RunVantrel({"--headless", "--seconds", "0.1", "--data-dir", data.path().string(), "--content",
                           content.path().string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("main_scene.json"), std::string::npos) << run.err;
  size_t errors = 0;
  // Steps one character past each match to find the next, so two error entries give 2 even if they
  // share a line.
  for (size_t at = run.err.find("[error]"); at != std::string::npos; at = run.err.find("[error]", at + 1)) ++errors;
  EXPECT_EQ(errors, 1u) << run.err;
}

TEST(HeadlessAppTest, LevelFlagStartsStraightIntoThatLevel) {
  // The game's content with the small fixture levels in place of real ones.
  TempDir content;
  TempDir data;
  namespace fs = std::filesystem;
  // Works on a copy, so the fixture levels never touch the real content folder.
  fs::copy(VANTREL_CONTENT_DIR, content.path(), fs::copy_options::recursive);
  fs::create_directories(content / "levels");
  fs::create_directories(content / "prefabs");
  for (const auto& e : fs::directory_iterator(fs::path(VANTREL_TEST_FIXTURES) / "levels")) {
    // Takes only names that begin with "Level_"; other files in the fixture folder are left out.
    if (e.path().filename().string().rfind("Level_", 0) == 0) {
      // Overwrites, so a fixture Level_3 replaces the game's own file of that name.
      fs::copy(e.path(), content / "levels" / e.path().filename(), fs::copy_options::overwrite_existing);
    }
  }
  // The opposite choice to the levels: prefabs the game already has are kept, and the fixtures add
  // just those that are missing.
  fs::copy(fs::path(VANTREL_TEST_FIXTURES) / "prefabs", content / "prefabs",
           fs::copy_options::recursive | fs::copy_options::skip_existing);
  AppRun run = RunVantrel({"--headless", "--level", "3", "--seconds", "0.5", "--dump-state", "--log", "--content",
                           content.path().string(), "--data-dir", data.path().string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Half a second is enough to be in play, so the run did not stop at the menu.
  EXPECT_NE(run.out.find("\"state\":\"Play\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"name\":\"Level_3\""), std::string::npos) << run.out;
  // Level 3 is the only level loaded: the first start does not load the stored level first.
  EXPECT_NE(run.out.find("Load Level 03"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Load Level 01"), std::string::npos) << run.out;
}

TEST(HeadlessAppTest, ProfilePrintsTheStartUpPhasesAndTheFrameCosts) {
  TempDir data;
  AppRun run = RunVantrel({"--headless", "--level", "1", "--seconds", "0.5", "--profile", "--data-dir",
                           data.path().string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The 30 frames are 0.5 s at 60 frames per second, so the count depends on a fixed frame step
  // and not on the machine's speed. Change it together with --seconds.
  for (const char* part : {"profile: start-up ", "app set-up ", "main scene ", "first frame with the level ",
                           "profile: 30 frames, ms at p50 / p99 / max", "profile:   frame ", "profile:   logic ",
                           "profile:   physics ", "profile:   drawing ", "profile: slowest frame "}) {
    EXPECT_NE(run.err.find(part), std::string::npos) << part << " in:\n" << run.err;
  }
}

TEST(HeadlessAppTest, WithoutHeadlessAndWithoutDisplayPointsToHeadless) {
  // No --headless here: the run must fail for want of a display, and the message has to name the
  // flag that gets round it.
  AppRun run = RunVantrel({"--seconds", "0.1"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace vt::test
