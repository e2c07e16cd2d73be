// F5's reload: the level being played is built again from its file as it is on disk now.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "app/level_reload.h"
#include "game/game_controller.h"
#include "game/level.h"
#include "platform/core/game_object.h"
#include "support/content_copy.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

// Plays level 1 from its own content copy in a headless app, rewrites the level file while the app
// runs, and checks that ReloadCurrentLevel builds the scene again from the new text. HookB's
// position is looked up afresh through GameController's current level on each call, so after the
// reload it comes from the rebuilt level and not from a transform kept from the old one.
vt::Vec3 HookB() {
  vantrel::Level* level = vantrel::GameController::instance->currentLevel.Get();
  return level->transform().Find("HookB")->position();
}

TEST(Reload, RebuildsTheCurrentLevelFromItsEditedFile) {
  json level = vt::test::ReadShippedLevel(1);
  vt::test::ContentCopy content({{1, level}});
  vt::test::TempDir data;
  vantrel::AppOptions options;
  options.headless = true;
  options.level = 1;
  options.contentDir = content.path();
  options.dataDir = data.path().string();
  vantrel::GameApp app(options);
  app.SetUpHeadlessDrawing(false);
  ASSERT_TRUE(app.LoadMainScene());
  app.scene().Frame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(HookB().x, 1.9f);

  for (json& child : level["children"]) {
    if (child.value("id", "") == "hookB") child["overrides"]["position"] = {1.2, 2.4};
  }
  // The temporary stream is closed at the end of this statement, so the whole text is in the file
  // before the reload reads it.
  std::ofstream(std::filesystem::path(content.path()) / "levels" / "Level_1.json", std::ios::trunc) << level.dump();
  ASSERT_TRUE(vantrel::ReloadCurrentLevel(app));
  app.scene().Frame(1.0f / 60.0f);  // the old level goes at the end of the frame
  EXPECT_FLOAT_EQ(HookB().x, 1.2f);
  EXPECT_EQ(vantrel::GameController::instance->currentLevelID, 1);
  EXPECT_EQ(app.scene().FindObjectsOfType<vantrel::Level>().size(), 1u);
}

}  // namespace
