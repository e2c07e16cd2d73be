// Loading levels: what the first frames show (hint or hint button), the bar's caption and the
// analytics event, one level at a time, bad level templates, and the two rewarded videos of the
// in-game bar through the real house video.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "base/section_settings.h"
#include "support/level_scene.h"

namespace vantrel::test {
namespace {

using State = GameController::State;

class LoadingTest : public LevelSceneTest<> {
 protected:
  LoadingTest() {
    SectionSettings::SetBiggestPlayLevel(50);
    Boot();
    Run(1);
  }
};

struct HintCase {
  int level;
  bool hintShown;    // one frame after the level's first frame
  bool buttonShown;  // the in-game hint button
};

void PrintTo(const HintCase& c, std::ostream* os) { *os << "level " << c.level; }

class LevelStartTest : public LevelSceneTest<::testing::TestWithParam<HintCase>> {};

TEST_P(LevelStartTest, TheFirstTwoLevelsShowTheirHintInsteadOfTheButton) {
  const HintCase& c = GetParam();
  Boot();
  controller->LoadLevel(c.level);
  EXPECT_FALSE(LevelChild("Hint")->activeSelf());  // never inside the call
  Run(1);
  EXPECT_EQ(LevelChild("Hint")->activeSelf(), c.hintShown);
  EXPECT_EQ(ui->hintObj->activeSelf(), c.buttonShown);
  EXPECT_TRUE(hintButton->enabled());
  EXPECT_EQ(gamePlay->levelName->text, "Level " + std::to_string(c.level));
  EXPECT_EQ(controller->levelObject()->name(), "Level_" + std::to_string(c.level));
  EXPECT_EQ(controller->currentState, State::Play);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelStartTest,
                         ::testing::Values(HintCase{1, true, false}, HintCase{2, true, false},
                                           HintCase{3, false, true}, HintCase{99, false, true}));

TEST_F(LoadingTest, ALevelReplacesThePreviousOne) {
  Load(3);
  vt::Ref<vt::GameObject> first = controller->levelObject();
  Load(99);
  EXPECT_FALSE(first.IsValid());
  EXPECT_EQ(LevelCount(), 1);
  EXPECT_EQ(controller->levelObject()->name(), "Level_99");
  EXPECT_TRUE(controller->playBeforeLastLevel);
  Load(100);
  EXPECT_FALSE(controller->playBeforeLastLevel);
  EXPECT_EQ(controller->currentLevelID, 100);
}

TEST_F(LoadingTest, SendsTheLevelLoadedEventWithATwoDigitNumber) {
  vt::LogCapture log;
  Load(3);
  Load(100);
  const std::string events = AnalyticsText();
  EXPECT_NE(events.find("\"event\":\"LevelLoaded_03\""), std::string::npos) << events;
  EXPECT_NE(events.find("\"event\":\"LevelLoaded_100\""), std::string::npos) << events;
  EXPECT_EQ(log.Count("Load Level 03"), 1);
  EXPECT_EQ(log.Count("Done SendEventLoadLevel 03"), 1);
  EXPECT_EQ(Bridge::LevelText(5), "05");
  EXPECT_EQ(Bridge::LevelText(10), "10");
}

TEST_F(LoadingTest, OutcomesAreLoggedWithTheLevelNumber) {
  vt::LogCapture log;
  Load(3);
  controller->DOWin();
  EXPECT_EQ(log.Count("Complete 03"), 1);
  Load(4);
  controller->DOLose();
  EXPECT_EQ(log.Count("Fail 04"), 1);
}

// Bad level templates: one error line naming the resource, nothing half-built, the menu state
// with the level list open, and the game still able to load the next level.
struct BadLevelCase {
  const char* name;
  int level;
  const char* errorNames;  // text the single error line contains (the info line, for a missing level)
  int errors;              // a level that is simply not there yet is no error
};

void PrintTo(const BadLevelCase& c, std::ostream* os) { *os << c.name; }

class BadLevelTest : public LevelSceneTest<::testing::TestWithParam<BadLevelCase>> {};

TEST_P(BadLevelTest, LeavesNoLevelAndOpensTheList) {
  const BadLevelCase& c = GetParam();
  Boot();
  Load(3);
  vt::LogCapture log;
  {
    QuietLog quiet;
    controller->LoadLevel(c.level);
    Run(1);
  }
  ASSERT_EQ(log.CountLevel(vt::LogLevel::Error), c.errors);
  EXPECT_TRUE(log.Contains(c.errorNames)) << log.Lines().front().text;
  EXPECT_EQ(controller->levelObject(), nullptr);
  EXPECT_EQ(controller->currentLevel.Get(), nullptr);
  EXPECT_EQ(LevelCount(), 0);
  EXPECT_EQ(controller->currentState, State::Menu);
  EXPECT_FALSE(ui->hintObj->activeSelf());
  EXPECT_FALSE(gamePlay->gameObject().activeSelf());
  EXPECT_TRUE(listLevel->showing);
  EXPECT_FALSE(log.Contains("LevelLoaded_"));
  // Nothing is left to end, and the next level loads as usual.
  controller->DOWin();
  controller->OnSkipLevelButtonClick();
  EXPECT_FALSE(ads.State().showing);
  Load(4);
  EXPECT_EQ(controller->levelObject()->name(), "Level_4");
  EXPECT_EQ(controller->currentState, State::Play);
  EXPECT_EQ(log.CountLevel(vt::LogLevel::Error), c.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, BadLevelTest,
    ::testing::Values(BadLevelCase{"Missing", 7, "level 7 is not in this version yet: back to the level list", 0},
                      BadLevelCase{"NoLevelComponent", 5, "Levels/Level_5: the template has no Level component", 1},
                      BadLevelCase{"WrongFieldValue", 6, "levels/Level_6.json", 1}),
    [](const ::testing::TestParamInfo<BadLevelCase>& info) { return std::string(info.param.name); });

TEST_F(LoadingTest, TheSkipVideoLoadsTheNextLevelWhenItsRewardArrives) {
  Load(3);
  controller->OnSkipLevelButtonClick();
  DeliverReward();
  EXPECT_EQ(controller->currentState, State::Winning);
  EXPECT_EQ(controller->currentLevelID, 4);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 4);
  EXPECT_TRUE(fade->gameObject().activeSelf());
  RunSeconds(UIController::kFadeSeconds + 0.05);
  EXPECT_EQ(controller->levelObject()->name(), "Level_4");
  EXPECT_EQ(controller->currentState, State::Play);
  RunSeconds(UIController::kFadeSeconds + 0.05);
  EXPECT_FALSE(fade->gameObject().activeSelf());  // uncovered and hidden again
}

TEST_F(LoadingTest, TheHintVideoShowsTheHintWhenItsRewardArrives) {
  Load(3);
  vt::LogCapture log;
  controller->WatchHintVideo();
  DeliverReward();
  EXPECT_FALSE(ui->hintObj->activeSelf());
  Run(1);
  EXPECT_TRUE(LevelChild("Hint")->activeSelf());
  EXPECT_EQ(log.Count("Watch Hint 03"), 1);
}

TEST_F(LoadingTest, TheFadeChangesTheScreenAtFullCover) {
  float alphaAtChange = -1.0f;
  double timeAtChange = -1.0;
  const double start = scene.time().time;
  ui->StartFadeScreen([&] {
    alphaAtChange = fade->color.a;
    timeAtChange = scene.time().time - start;
  });
  EXPECT_TRUE(fade->gameObject().activeSelf());
  EXPECT_LT(alphaAtChange, 0.0f);  // never inside the call
  RunSeconds(UIController::kFadeSeconds);
  EXPECT_FLOAT_EQ(alphaAtChange, 1.0f);
  EXPECT_NEAR(timeAtChange, UIController::kFadeSeconds, kFrame * 0.5);
  RunSeconds(UIController::kFadeSeconds - kFrame);
  EXPECT_TRUE(fade->gameObject().activeSelf());
  Run(2);
  EXPECT_FALSE(fade->gameObject().activeSelf());
  EXPECT_NEAR(fade->color.a, 0.0f, 1e-6f);
}

TEST_F(LoadingTest, VideosAreOnlyOfferedWhilePlaying) {
  Load(3);
  controller->DOLose();
  controller->OnSkipLevelButtonClick();
  controller->WatchHintVideo();
  EXPECT_FALSE(ads.State().showing);
  EXPECT_EQ(bridge->ExecuteOnMainThread->Size(), 0u);
  // A skip reward that arrives after the level ended is dropped.
  controller->SkipNewLevel();
  EXPECT_EQ(controller->currentState, State::Losing);
  EXPECT_EQ(controller->currentLevelID, 3);
}

TEST_F(LoadingTest, AnUnavailableVideoChangesNothing) {
  Load(3);
  vt::LogCapture log;
  ads.SetAvailable(false);
  {
    QuietLog quiet;
    controller->OnSkipLevelButtonClick();
    RunSeconds(1.0);
  }
  EXPECT_EQ(controller->currentState, State::Play);
  EXPECT_EQ(controller->currentLevelID, 3);
  EXPECT_EQ(controller->levelObject()->name(), "Level_3");
  EXPECT_EQ(log.CountLevel(vt::LogLevel::Error), 0);
}

}  // namespace
}  // namespace vantrel::test
