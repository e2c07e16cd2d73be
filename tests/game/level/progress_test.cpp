// Saved progress through the game controller: what winning, skipping, replaying and moving on do
// to the current and biggest level, the unlock-all switch, and the first-frame screen fitting.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "base/section_settings.h"
#include "support/level_scene.h"

namespace vantrel::test {
namespace {

using State = GameController::State;

enum class Act { Win, Skip };
enum class Then { Nothing, Next, Replay };

struct ProgressCase {
  const char* name;
  int biggest;      // stored before the start
  int level;        // loaded, then won or skipped
  Act act;
  Then then;        // the win popup's button pressed afterwards
  int wantStored;   // the stored current level afterwards
  int wantBiggest;
  int wantLoaded;   // the level object there at the end
  bool wantList;    // the level list is open at the end
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class ProgressTest : public LevelSceneTest<::testing::TestWithParam<ProgressCase>> {};

TEST_P(ProgressTest, MovesSavedProgressAndLoadsTheRightLevel) {
  const ProgressCase& c = GetParam();
  SectionSettings::SetBiggestPlayLevel(c.biggest);
  SectionSettings::SetCurrentLevel(c.level);
  Boot();
  Run(1);
  // A stored level 100 opens the level list at start-up; picking a level there closes it.
  if (listLevel->showing) listLevel->OnClose();
  Load(c.level);
  ASSERT_NE(level(), nullptr);
  EXPECT_EQ(controller->playBeforeLastLevel, c.level == SectionSettings::TotalLevel - 1);

  if (c.act == Act::Win) {
    controller->DOWin();
    EXPECT_EQ(controller->currentState, State::Winning);
    RunSeconds(Level::kEndSequenceSeconds);
    EXPECT_TRUE(winPopup->gameObject().activeSelf());
    EXPECT_EQ(controller->currentState, State::Menu);
    if (c.then == Then::Next) controller->NextLevel();
    if (c.then == Then::Replay) controller->ReplayLevel();
    Run(1);
  } else {
    controller->SkipNewLevel();
    EXPECT_EQ(controller->currentState, State::Winning);
    RunSeconds(UIController::kFadeSeconds + 0.05);  // the change happens at full cover
  }

  // The number moves on with the win; loading a level (a replay too) makes it that level's.
  const bool stillOnTheWonLevel = c.act == Act::Win && c.then == Then::Nothing;
  EXPECT_EQ(controller->currentLevelID, stillOnTheWonLevel ? c.wantStored : c.wantLoaded);
  EXPECT_EQ(SectionSettings::CurrentLevel(), c.wantStored);
  EXPECT_EQ(SectionSettings::BiggestPlayLevel(), c.wantBiggest);
  ASSERT_NE(controller->levelObject(), nullptr);
  EXPECT_EQ(controller->levelObject()->name(), "Level_" + std::to_string(c.wantLoaded));
  EXPECT_EQ(LevelCount(), 1);
  EXPECT_EQ(listLevel->showing, c.wantList);
  EXPECT_EQ(listLevel->container->activeSelf(), c.wantList);
  if (c.wantList) {
    EXPECT_EQ(controller->currentState, State::Menu);
    EXPECT_EQ(MusicClip(), sound->listMusicSelectLevel.front().get());
  } else if (c.then != Then::Nothing || c.act == Act::Skip) {
    EXPECT_EQ(controller->currentState, State::Play);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ProgressTest,
    ::testing::Values(
        ProgressCase{"Win99ThenNext", 99, 99, Act::Win, Then::Next, 100, 100, 100, false},
        ProgressCase{"Win99ThenReplay", 99, 99, Act::Win, Then::Replay, 100, 100, 99, false},
        ProgressCase{"Win100", 100, 100, Act::Win, Then::Nothing, 100, 100, 100, false},
        ProgressCase{"ReplayAfterWinning100", 100, 100, Act::Win, Then::Replay, 100, 100, 100, false},
        ProgressCase{"WinTheBiggestLevel", 3, 3, Act::Win, Then::Next, 4, 4, 4, false},
        ProgressCase{"WinBelowTheBiggestLevel", 50, 3, Act::Win, Then::Replay, 4, 50, 3, false},
        ProgressCase{"Skip99", 99, 99, Act::Skip, Then::Nothing, 100, 100, 100, false},
        ProgressCase{"Skip100OpensTheListWithItsMusic", 100, 100, Act::Skip, Then::Nothing, 100, 100, 100, true},
        ProgressCase{"SkipBelowTheBiggestLevel", 50, 3, Act::Skip, Then::Nothing, 4, 50, 4, false}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

class StartTest : public LevelSceneTest<> {};

TEST_F(StartTest, StartsAtTheStoredCurrentLevel) {
  SectionSettings::SetBiggestPlayLevel(7);  // the current level follows it while never stored
  Boot();
  EXPECT_EQ(controller->currentLevelID, 7);
  EXPECT_EQ(GameController::instance.Get(), controller);
  EXPECT_EQ(controller->currentState, State::Menu);
  EXPECT_EQ(controller->levelObject(), nullptr);
}

TEST_F(StartTest, UnlockAllStoresTheLastLevelAsBiggestAndCurrent) {
  SectionSettings::SetBiggestPlayLevel(5);
  SectionSettings::SetCurrentLevel(2);
  unlockAllLevel = true;
  Boot();
  EXPECT_EQ(SectionSettings::BiggestPlayLevel(), SectionSettings::TotalLevel);
  EXPECT_EQ(SectionSettings::CurrentLevel(), SectionSettings::TotalLevel);
  EXPECT_EQ(controller->currentLevelID, SectionSettings::TotalLevel);
}

TEST_F(StartTest, ReloadAfterALossKeepsTheLevelAndStoresIt) {
  SectionSettings::SetBiggestPlayLevel(50);
  Boot();
  Load(3);
  controller->DOLose();
  EXPECT_EQ(controller->currentLevelID, 3);  // a loss never moves progress
  RunSeconds(Level::kEndSequenceSeconds);
  EXPECT_TRUE(losePopup->gameObject().activeSelf());
  controller->ReloadLevel();
  EXPECT_EQ(controller->currentState, State::Play);
  Run(1);
  EXPECT_EQ(controller->levelObject()->name(), "Level_3");
  EXPECT_EQ(SectionSettings::CurrentLevel(), 3);
  EXPECT_EQ(SectionSettings::BiggestPlayLevel(), 50);
}

// Screen fitting on the first frame: the canvas match and the hint button's height.
struct AspectCase {
  int width;
  int height;
  float wantMatch;
  float wantRise;  // canvas units the hint button goes up
};

void PrintTo(const AspectCase& c, std::ostream* os) { *os << c.width << " x " << c.height; }

class AspectTest : public LevelSceneTest<::testing::TestWithParam<AspectCase>> {};

TEST_P(AspectTest, FitsTheCanvasAndTheHintButton) {
  const AspectCase& c = GetParam();
  vt::RenderSystem::Of(scene).SetScreenSize(c.width, c.height);
  Boot();
  Run(2);
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.wantMatch);
  const vt::Vec3 p = ui->hintObj->transform().localPosition();
  EXPECT_NEAR(p.y, kHintButtonY + c.wantRise, 1e-3);
  EXPECT_FLOAT_EQ(p.x, 300.0f);
}

INSTANTIATE_TEST_SUITE_P(Screens, AspectTest,
                         ::testing::Values(AspectCase{540, 1080, 0.0f, 125.0f},       // 0.5: match width, raised
                                           AspectCase{1080, 1920, kSceneMatch, 0.0f},  // 0.5625 rounds to 0.56
                                           AspectCase{720, 1280, kSceneMatch, 0.0f},
                                           AspectCase{1080, 1440, 1.0f, 0.0f},         // 0.75: match height
                                           AspectCase{1080, 2340, 0.0f, 135.0f}));    // 0.4615 rounds to 0.46

}  // namespace
}  // namespace vantrel::test
