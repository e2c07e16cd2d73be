// A headless level run loads what it draws and plays, and nothing it never uses: the video
// libraries (loaded by the first video that plays) stay out of the process.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

std::string MappedFiles() {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str();
}

TEST(HeadlessCostTest, ALevelRunLoadsNoVideoLibrary) {
  vt::test::TempDir data;
  AppOptions options;
  options.headless = true;
  options.dataDir = data.path().string();
  options.level = 1;
  GameApp app(options);
  ASSERT_TRUE(app.LoadMainScene());
  for (int i = 0; i < 30; ++i) app.scene().Frame(1.0f / 60.0f);
  const std::string maps = MappedFiles();
  for (const char* library : {"libavformat", "libavcodec", "libswscale"}) {
    EXPECT_EQ(maps.find(library), std::string::npos) << library << " is loaded by a headless level run";
  }
}

}  // namespace
}  // namespace vantrel
