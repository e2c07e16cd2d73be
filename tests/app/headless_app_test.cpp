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
  EXPECT_TRUE(std::filesystem::exists(data / "vantrel.db"));
}

TEST(HeadlessAppTest, MissingMainSceneIsOneErrorLineNamingTheFile) {
  TempDir data;
  TempDir content;
  AppRun run = RunVantrel({"--headless", "--seconds", "0.1", "--data-dir", data.path().string(), "--content",
                           content.path().string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("main_scene.json"), std::string::npos) << run.err;
  size_t errors = 0;
  for (size_t at = run.err.find("[error]"); at != std::string::npos; at = run.err.find("[error]", at + 1)) ++errors;
  EXPECT_EQ(errors, 1u) << run.err;
}

TEST(HeadlessAppTest, WithoutHeadlessAndWithoutDisplayPointsToHeadless) {
  AppRun run = RunVantrel({"--seconds", "0.1"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace vt::test
