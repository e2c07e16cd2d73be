// The screens driven through the real game set-up: the main scene from content/, a small fixture
// level as level 1, scripted clicks on the real buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/game_app.h"
#include "app/play_script.h"
#include "app/pointer_feed.h"
#include "app/script_player.h"
#include "game/game_controller.h"
#include "platform/anim/particle_system.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "screens/ui_controller.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// The shipped content plus the fixture level as Levels/Level_1.
class ScreensFlowTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite. The shipped content is copied first and the fixture files after
  // it, so the fixture wins wherever both have the same path; in the other order the shipped files
  // would overwrite the fixtures.
  static void SetUpTestSuite() {
    content_ = std::make_unique<vt::test::TempDir>();
    const fs::path dir = content_->path();
    fs::copy(VANTREL_CONTENT_DIR, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::create_directories(dir / "levels");
    const fs::path fixtures = VANTREL_TEST_FIXTURES;
    fs::copy_file(fixtures / "levels/Level_1.json", dir / "levels/Level_1.json", fs::copy_options::overwrite_existing);
    fs::copy_file(fixtures / "prefabs/TestLevel.json", dir / "prefabs/TestLevel.json",
                  fs::copy_options::overwrite_existing);
  }
  static void TearDownTestSuite() { content_.reset(); }

  // Starts the game; `laterStart` makes it a start after the first run.
  void Start(bool laterStart) {
    // The content folder is shared by the suite, but data_ belongs to the fixture object, which
    // GoogleTest makes anew for each test. Settings stored by one test therefore cannot reach the
    // next.
    AppOptions options;
    options.headless = true;
    options.contentDir = content_->path().string();
    options.dataDir = data_.path().string();
    app_ = std::make_unique<GameApp>(options);
    // Has to be written before the scene loads. Zero is the value that a first run leaves behind,
    // as the first test checks.
    if (laterStart) app_->store().SetInt("FirstOpenKey", 0);
    ASSERT_TRUE(app_->LoadMainScene());
    feed_ = std::make_unique<PointerFeed>(app_->scene());
  }

  // Plays `script` (clicks by object path) from now on; frames of 1/60 s.
  void Play(const std::string& script) {
    // The "t" values are absolute scene times, not offsets from this call: a script handed over at
    // 4.5 s uses 4.6 for a click a tenth of a second later. A second call replaces the earlier
    // player.
    auto parsed = ParsePlayScript(script, "test script");
    ASSERT_TRUE(parsed.has_value());
    player_ = std::make_unique<ScriptPlayer>(app_->scene(), *feed_, std::move(*parsed));
  }

  // `seconds` is an absolute scene time, so a target already reached runs no frame. The 1e-9
  // absorbs rounding in the summed clock, which could otherwise cost one extra frame: from zero,
  // 0.2 s is twelve frames.
  void RunUntil(double seconds) {
    while (app_->scene().time().time + 1e-9 < seconds) {
      // The player is given the time at which the coming frame ends and runs before that frame, so
      // a click can be handled within the frame that reaches its time.
      if (player_) player_->BeforeFrame(app_->scene().time().time + 1.0 / 60.0);
      app_->scene().Frame(1.0f / 60.0f);
    }
  }

  // Uses the state in the hierarchy, so an object under an inactive parent counts as inactive. A
  // path that finds nothing gives false as well.
  bool Active(const std::string& path) {
    vt::GameObject* object = app_->scene().Find(path);
    return object != nullptr && object->activeInHierarchy();
  }
  UIController& ui() { return *UIController::instance; }
  GameController& game() { return *GameController::instance; }
  // The fallback of -1 tells a key that was never stored from a stored 0 or 1.
  int StoredInt(const char* key) { return app_->store().GetInt(key, -1); }

  static inline std::unique_ptr<vt::test::TempDir> content_;
  vt::test::TempDir data_;
  // Members are destroyed in reverse order: the player goes before the feed and scene it was built
  // on, and the game before its data folder.
  std::unique_ptr<GameApp> app_;
  std::unique_ptr<PointerFeed> feed_;
  std::unique_ptr<ScriptPlayer> player_;
};

TEST_F(ScreensFlowTest, FirstRunGoesStraightIntoLevelOne) {
  Start(false);
  RunUntil(0.2);
  EXPECT_FALSE(Active("Main/Menu"));
  EXPECT_TRUE(Active("Main/Canvas/GamePlay"));
  ASSERT_TRUE(game().currentLevel);
  EXPECT_EQ(game().currentLevelID, 1);
  EXPECT_EQ(game().currentState, GameController::State::Play);
  EXPECT_EQ(StoredInt("FirstOpenKey"), 0);
}

TEST_F(ScreensFlowTest, LaterStartShowsTheMenuAndTheLogoSettlesOnIdle) {
  Start(true);
  RunUntil(2.0);  // 0.25 s wait, then "in" (1 s)
  EXPECT_TRUE(Active("Main/Menu"));
  EXPECT_FALSE(Active("Main/Canvas/GamePlay"));
  EXPECT_FALSE(game().currentLevel);
  // Track 0 must have moved on from "in", which ends at about 1.25 s, to the looping "idle"; the
  // check at 2.0 s leaves a wide margin.
  auto entry = ui().logoAnim->state().GetCurrent(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->animationName, "idle");
  EXPECT_TRUE(entry->loop);
}

TEST_F(ScreensFlowTest, PlayButtonLoadsTheLevelAtFullCover) {
  Start(true);
  // Covering and uncovering take 0.45 s each: pressed at 0.5, covered at 0.95, clear at 1.4. The
  // checks at 0.8, 1.05 and 1.5 keep at least 0.1 s, about six frames, away from those moments.
  Play(R"([{"t": 0.5, "action": "click", "path": "Main/Menu/MenuCanvas/Play"}])");
  RunUntil(0.8);  // covering
  EXPECT_TRUE(Active("Main/Canvas/FadeScreen"));
  EXPECT_TRUE(Active("Main/Menu"));
  EXPECT_FALSE(game().currentLevel);
  RunUntil(1.05);  // covered at 0.95, uncovering
  EXPECT_TRUE(Active("Main/Canvas/FadeScreen"));
  EXPECT_FALSE(Active("Main/Menu"));
  EXPECT_TRUE(Active("Main/Canvas/GamePlay"));
  ASSERT_TRUE(game().currentLevel);
  EXPECT_EQ(game().currentState, GameController::State::Play);
  RunUntil(1.5);  // uncovered at 1.4
  EXPECT_FALSE(Active("Main/Canvas/FadeScreen"));
}

TEST_F(ScreensFlowTest, SettingsButtonIgnoresASecondPressWithinHalfASecond) {
  Start(true);
  const char* settings = "Main/Menu/MenuCanvas/SettingGroup/Settings";
  // The press at 0.3 blocks further ones until 0.8. The press at 0.6 falls inside that time and
  // the one at 1.0 after it, while the checks at 0.7 and 0.9 lie on either side of its end.
  Play(std::string(R"([{"t": 0.3, "action": "click", "path": ")") + settings +
       R"("}, {"t": 0.6, "action": "click", "path": ")" + settings +
       R"("}, {"t": 1.0, "action": "click", "path": ")" + settings + R"("}])");
  RunUntil(0.7);
  EXPECT_TRUE(ui().settingGroupShowing);  // the press at 0.6 was ignored
  EXPECT_TRUE(ui().isPlaySettingAnim);
  RunUntil(0.9);
  EXPECT_FALSE(ui().isPlaySettingAnim);
  RunUntil(1.1);
  EXPECT_FALSE(ui().settingGroupShowing);  // the press at 1.0 collapsed it
}

TEST_F(ScreensFlowTest, MusicToggleFlipsTheStoredSettingAndItsIcon) {
  Start(true);
  // The settings group is opened first, and the Music presses come well after its half second of
  // blocking.
  Play(R"([{"t": 0.3, "action": "click", "path": "Main/Menu/MenuCanvas/SettingGroup/Settings"},
           {"t": 1.0, "action": "click", "path": "Main/Menu/MenuCanvas/SettingGroup/Music"},
           {"t": 1.5, "action": "click", "path": "Main/Menu/MenuCanvas/SettingGroup/Music"}])");
  RunUntil(1.1);
  // With a fresh data folder the first press stores 0, so a setting never stored counts as on.
  EXPECT_EQ(StoredInt("MusicKey"), 0);
  EXPECT_EQ(ui().musicImage->sprite.path, "Sprites/IconMusicOff");
  RunUntil(1.6);
  EXPECT_EQ(StoredInt("MusicKey"), 1);
  EXPECT_EQ(ui().musicImage->sprite.path, "Sprites/IconMusicOn");
}

TEST_F(ScreensFlowTest, WinPopupShowsTheShrunkLevelAndReplayReturnsToRest) {
  Start(false);  // level 1 at once
  RunUntil(0.2);
  // Ends the level directly instead of solving it; what follows is the normal win sequence.
  game().DOWin();
  RunUntil(4.5);  // end sequence, then the popup's 1.25 s of pop-ins
  ASSERT_TRUE(Active("Main/Canvas/WinPopup"));
  EXPECT_FALSE(Active("Main/Canvas/GamePlay"));
  ASSERT_NE(game().levelObject(), nullptr);
  // Only the shrink shows in x; z has to stay at 1.
  EXPECT_NEAR(game().levelObject()->transform().localScale().x, 0.95f, 1e-4f);
  EXPECT_NEAR(game().levelObject()->transform().localScale().z, 1.0f, 1e-4f);
  EXPECT_NEAR(app_->scene().Find("Main/Canvas/WinPopup/Buttons/Next")->transform().localScale().x, 1.0f, 1e-4f);

  Play(R"([{"t": 4.6, "action": "click", "path": "Main/Canvas/WinPopup/Buttons/Replay"}])");
  RunUntil(5.6);
  EXPECT_FALSE(Active("Main/Canvas/WinPopup"));
  // Next must be back at zero scale, the state before its pop-in, or the following win would start
  // with the button already visible.
  EXPECT_EQ(app_->scene().Find("Main/Canvas/WinPopup/Buttons/Next")->transform().localScale().x, 0.0f);
  EXPECT_TRUE(Active("Main/Canvas/GamePlay"));
  ASSERT_TRUE(game().currentLevel);
  EXPECT_EQ(game().currentLevelID, 1);
  EXPECT_EQ(game().currentState, GameController::State::Play);
  EXPECT_NEAR(game().levelObject()->transform().localScale().x, 1.0f, 1e-4f);
}

TEST_F(ScreensFlowTest, ReducedMotionShortensTheFadeAndDropsTheConfetti) {
  Start(true);
  // Stored after Start has loaded the scene, so the test also requires the setting to take effect
  // without a reload.
  app_->store().SetInt("ReducedMotionKey", 1);
  Play(R"([{"t": 0.5, "action": "click", "path": "Main/Menu/MenuCanvas/Play"}])");
  // Each half of the fade takes 0.15 s here: 0.5 + 0.15 = 0.65, then 0.8. At the normal speed the
  // menu would still be active at 0.7 and the fade screen at 0.85, so both checks tell the two
  // speeds apart.
  RunUntil(0.7);  // covered at 0.65 instead of 0.95
  EXPECT_FALSE(Active("Main/Menu"));
  ASSERT_TRUE(game().currentLevel);
  RunUntil(0.85);  // uncovered at 0.8
  EXPECT_FALSE(Active("Main/Canvas/FadeScreen"));

  game().DOWin();
  RunUntil(4.5);
  ASSERT_TRUE(Active("Main/Canvas/WinPopup"));
  // Goes through whatever particle systems the search returns rather than a list of names, so an
  // effect added to the scene later is checked too.
  for (vt::ParticleSystem* fx : app_->scene().FindObjectsOfType<vt::ParticleSystem>()) {
    EXPECT_FALSE(fx->isPlaying()) << fx->gameObject().name() << " plays with reduced motion";
  }
}

}  // namespace
}  // namespace vantrel
