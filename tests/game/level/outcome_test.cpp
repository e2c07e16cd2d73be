// How a level ends: the first outcome is final, the end sequence shows the right picture and
// hides the right objects, the popup opens 1.5 s later behind the closed in-game bar, and the
// pending popup of a level that is replaced in the meantime never opens.
#include <gtest/gtest.h>

#include <vector>

#include "game/pose.h"
#include "base/section_settings.h"
#include "platform/render/sprite_renderer.h"
#include "linking/linked_point.h"
#include "support/level_scene.h"

namespace vantrel::test {
namespace {

using State = GameController::State;

// Ends level 3 through the game controller and checks state, saved progress, level objects and
// popups. The fixture leaves a running level behind, so a test can call DOWin or DOLose straight
// away. Checks directly after such a call see what changes at once, while checks after Run or
// RunSeconds see what the delayed popup does. Some tests replace or destroy the level during that
// delay, or end it when none is loaded.
class OutcomeTest : public LevelSceneTest<> {
 protected:
  // The stored level has to be set before Boot, which takes the starting level from storage. Level
  // 3 is then both the current and the biggest level, so a win must move both to 4.
  OutcomeTest() {
    SectionSettings::SetBiggestPlayLevel(3);
    Boot();
    Load(3);
  }
  bool Active(const char* child) { return LevelChild(child)->activeSelf(); }
};

TEST_F(OutcomeTest, TheFirstOutcomeWinsAndLaterCallsAreIgnored) {
  // No frame runs between the three calls, so the outcome has to be fixed inside the first one. A
  // second counted win would give level 5.
  controller->DOWin();
  controller->DOWin();
  controller->DOLose();
  EXPECT_TRUE(level()->isWin);
  EXPECT_FALSE(level()->isLose);
  EXPECT_EQ(controller->currentState, State::Winning);
  EXPECT_EQ(controller->currentLevelID, 4);  // progress moved once
  EXPECT_EQ(SectionSettings::BiggestPlayLevel(), 4);
  // The extra 0.1 s carries the clock clearly past the popup's time, whatever the frame rounding.
  RunSeconds(Level::kEndSequenceSeconds + 0.1);
  EXPECT_TRUE(winPopup->gameObject().activeSelf());
  EXPECT_FALSE(losePopup->gameObject().activeSelf());
}

TEST_F(OutcomeTest, ALossFirstKeepsProgressAndIgnoresALaterWin) {
  controller->DOLose();
  // If this late win counted, a lost level would still unlock level 4.
  controller->DOWin();
  EXPECT_TRUE(level()->isLose);
  EXPECT_FALSE(level()->isWin);
  EXPECT_EQ(controller->currentState, State::Losing);
  EXPECT_EQ(controller->currentLevelID, 3);
  EXPECT_EQ(SectionSettings::BiggestPlayLevel(), 3);
  RunSeconds(Level::kEndSequenceSeconds + 0.1);
  EXPECT_TRUE(losePopup->gameObject().activeSelf());
  EXPECT_FALSE(winPopup->gameObject().activeSelf());
}

TEST_F(OutcomeTest, TheWinSequenceShowsTheWonPictureAndHidesTheRest) {
  // The button must be visible beforehand, or finding it hidden after the win would prove nothing.
  ASSERT_TRUE(ui->hintObj->activeSelf());
  controller->DOWin();
  EXPECT_TRUE(Active("PoseWin"));
  EXPECT_FALSE(Active("PoseBefore"));
  EXPECT_FALSE(Active("PoseLose"));
  EXPECT_FALSE(Active("HideOnWin"));
  // Objects meant for the other outcome stay as they were.
  EXPECT_TRUE(Active("HideOnLose"));
  EXPECT_FALSE(Active("Hint"));
  EXPECT_FALSE(ui->hintObj->activeSelf());
}

TEST_F(OutcomeTest, TheLoseSequenceShowsTheLosePoseAnItemChose) {
  // An item picks the picture that fits the cause before losing.
  level()->SetPoseLose(LevelChild("PoseWin")->GetComponent<Pose>());
  // The chosen picture differs from the level's own PoseLose, so the checks can tell which of the
  // two was used.
  controller->DOLose();
  EXPECT_TRUE(Active("PoseWin"));
  EXPECT_FALSE(Active("PoseLose"));
  EXPECT_FALSE(Active("PoseBefore"));
  EXPECT_FALSE(Active("HideOnLose"));
  EXPECT_TRUE(Active("HideOnWin"));
}

TEST_F(OutcomeTest, ThePopupOpensAfterTheEndSequenceBehindTheClosedBar) {
  controller->DOWin();
  // Frames of 1/60 s: the 90th frame reaches 1.5 s.
  Run(89);
  // 89 frames are about 1.483 s, one frame short, so the bar is still open and the state has not
  // yet gone to Menu.
  EXPECT_FALSE(winPopup->gameObject().activeSelf());
  EXPECT_TRUE(gamePlay->gameObject().activeSelf());
  EXPECT_EQ(controller->currentState, State::Winning);
  Run(1);
  EXPECT_TRUE(winPopup->gameObject().activeSelf());
  EXPECT_FALSE(gamePlay->gameObject().activeSelf());
  EXPECT_EQ(controller->currentState, State::Menu);
}

TEST_F(OutcomeTest, TheLosePopupWaitsAsLong) {
  controller->DOLose();
  Run(89);
  EXPECT_FALSE(losePopup->gameObject().activeSelf());
  Run(1);
  EXPECT_TRUE(losePopup->gameObject().activeSelf());
  EXPECT_FALSE(gamePlay->gameObject().activeSelf());
  EXPECT_EQ(controller->currentState, State::Menu);
}

TEST_F(OutcomeTest, AReplacedLevelsPendingPopupNeverOpens) {
  controller->DOWin();
  // The popup is due at 1.5 s. Reloading at 1.0 s and running 1.5 s more reaches 2.5 s, so a popup
  // left pending would have opened by then.
  RunSeconds(1.0);
  controller->LoadLevel(3);
  RunSeconds(1.5);
  EXPECT_FALSE(winPopup->gameObject().activeSelf());
  EXPECT_TRUE(gamePlay->gameObject().activeSelf());
  EXPECT_EQ(controller->currentState, State::Play);
  EXPECT_EQ(LevelCount(), 1);
  // The reloaded level starts without an outcome, although it has the same number as the one just
  // won.
  EXPECT_FALSE(level()->isWin);
}

TEST_F(OutcomeTest, ADestroyedLevelsPendingPopupNeverOpens) {
  controller->DOLose();
  RunSeconds(0.5);
  controller->DestroyLevel();
  EXPECT_EQ(controller->currentLevel.Get(), nullptr);
  RunSeconds(2.0);
  EXPECT_FALSE(losePopup->gameObject().activeSelf());
  EXPECT_EQ(LevelCount(), 0);
  controller->DestroyLevel();  // nothing loaded: harmless
}

TEST_F(OutcomeTest, HideLinkedPointSwitchesOffTheSpriteOfEveryLinkedPoint) {
  std::vector<vt::SpriteRenderer*> sprites;
  for (const char* name : {"PointA", "PointB"}) {
    // The points hang under the level object, while the decoration below is outside it and has no
    // LinkedPoint, so its sprite must stay on.
    vt::GameObject& point = scene.CreateObject(name, &controller->levelObject()->transform());
    sprites.push_back(&point.AddComponent<vt::SpriteRenderer>());
    point.AddComponent<LinkedPoint>();
  }
  vt::SpriteRenderer& other = scene.CreateObject("Decoration").AddComponent<vt::SpriteRenderer>();
  level()->HideLinkedPoint();
  for (vt::SpriteRenderer* s : sprites) EXPECT_FALSE(s->enabled());
  EXPECT_TRUE(other.enabled());
}

TEST_F(OutcomeTest, WithoutALevelNothingEnds) {
  controller->DestroyLevel();
  Run(1);
  controller->DOWin();
  controller->DOLose();
  // A win moves the level number immediately, so an unchanged 3 shows that the call stopped before
  // touching progress.
  EXPECT_EQ(controller->currentLevelID, 3);
  RunSeconds(2.0);
  EXPECT_FALSE(winPopup->gameObject().activeSelf());
  EXPECT_FALSE(losePopup->gameObject().activeSelf());
}

}  // namespace
}  // namespace vantrel::test
