// Where the game takes its content from: --content, an installed share/vantrel beside bin/, or
// the source tree; and every kind of content (templates, sprites, materials, sounds, skeletons)
// comes from that one folder.
#include <gtest/gtest.h>

#include <fstream>

#include "app/content_location.h"
#include "app/game_app.h"
#include "platform/anim/skeleton_library.h"
#include "platform/audio/audio_system.h"
#include "platform/render/render_system.h"
#include "support/run_app.h"
#include "support/temp_dir.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

// Writes just main_scene.json, the file that makes a folder count as content in these cases.
void MakeContent(const fs::path& folder) {
  fs::create_directories(folder);
  std::ofstream(folder / "main_scene.json") << "{\"name\": \"Main\"}\n";
}

// One row says which of the three places exist or are given, and which one must be chosen.
struct LocationCase {
  const char* name;
  bool flag;          // --content given (a folder without a main scene: taken as it is)
  bool installed;     // <prefix>/share/vantrel holds content
  bool buildTree;     // the build's source content/ holds content
  const char* expect; // "flag", "installed", "build" or "" (none)
};

// GoogleTest finds this by argument lookup and prints the row's name in failures instead of its
// raw bytes.
void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.name; }

class ContentLocationTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(ContentLocationTest, PicksTheFirstFolderThatHoldsContent) {
  const LocationCase& c = GetParam();
  TempDir root;
  const fs::path prefix = root / "prefix";
  fs::create_directories(prefix / "bin");
  // An empty file is enough, as only its path is passed on: the installed folder is derived from
  // prefix/bin/vantrel as prefix/share/vantrel.
  std::ofstream(prefix / "bin" / "vantrel") << "";
  if (c.installed) MakeContent(prefix / "share" / "vantrel");
  const fs::path tree = root / "source" / "content";
  if (c.buildTree) MakeContent(tree);
  const fs::path flag = root / "given";
  // Made for every row but without a main scene, which shows that a given folder is not searched
  // for content first.
  fs::create_directories(flag);

  // An empty string means that no --content was given.
  vantrel::ContentLocation found =
      vantrel::FindContentFolder(c.flag ? flag.string() : std::string(), prefix / "bin" / "vantrel", tree);
  const std::string expect = c.expect;
  if (expect == "flag") {
    EXPECT_EQ(found.folder, flag);
  } else if (expect == "installed") {
    // Both sides are resolved first, so a spelling such as bin/../share/vantrel or a linked
    // temporary folder still compares equal.
    EXPECT_EQ(fs::weakly_canonical(found.folder), fs::weakly_canonical(prefix / "share" / "vantrel"));
  } else if (expect == "build") {
    EXPECT_EQ(found.folder, tree);
  } else {
    EXPECT_TRUE(found.folder.empty());
    EXPECT_EQ(found.tried.size(), 2u);  // both places are named in the error
  }
}

// Each row takes away the winner of the row before, so together they prove the order: flag,
// installed, build tree, none.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentLocationTest,
    ::testing::Values(LocationCase{"FlagWinsOverEverything", true, true, true, "flag"},
                      LocationCase{"InstalledBeforeBuildTree", false, true, true, "installed"},
                      LocationCase{"BuildTreeWhenNotInstalled", false, false, true, "build"},
                      LocationCase{"NoneFound", false, false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentLocationTest, EveryKindOfContentComesFromTheGivenFolder) {
  // Both folders are declared before the app, so they are destroyed after it and outlast
  // everything that uses them.
  TempDir content;
  TempDir data;
  vantrel::AppOptions options;
  options.headless = true;
  options.contentDir = content.path().string();
  options.dataDir = data.path().string();
  vantrel::GameApp app(options);
  vt::Scene& scene = app.scene();
  EXPECT_EQ(app.library().contentRoot(), content.path());
  EXPECT_EQ(RenderSystem::Of(scene).settings().contentRoot, content.path());
  EXPECT_EQ(RenderSystem::Of(scene).sprites().contentRoot(), content.path());
  // Asks for the scene's own system and would add one if there were none; a freshly added system
  // without the app's root would fail the comparison.
  EXPECT_EQ(scene.GetOrAddSystem<AudioSystem>().contentRoot, content.path());
  EXPECT_EQ(scene.GetOrAddSystem<SkeletonLibrary>().contentRoot, content.path());
}

TEST(ContentLocationTest, VersionNamesTheGameAndItsLibraries) {
  AppRun run = RunVantrel({"--version"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Searching backwards from position 0 can match only at the very start, so this is a starts-with
  // test.
  EXPECT_EQ(run.out.rfind("vantrel ", 0), 0u) << run.out;
  // The space after each name requires something to follow it on the line, where the version
  // belongs.
  for (const char* lib : {"SDL2 ", "Box2D ", "Bullet ", "SQLite ", "libcurl ", "libavcodec "}) {
    EXPECT_NE(run.out.find(lib), std::string::npos) << lib << " missing from:\n" << run.out;
  }
}

}  // namespace
}  // namespace vt::test
