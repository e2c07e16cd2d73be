// The level list: its entries, the state each level button shows for the saved progress, the
// row it jumps to when opened, and picking a level from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <string>
#include <tuple>

#include "base/section_settings.h"
#include "list_scene.h"
#include "platform/render/pixel_image.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"

namespace vantrel::test {
namespace {

using ListLevelTest = ListSceneTest;

// A hundred levels at three to a row make 33 full rows and one row for level 100, which gives 34
// rows, and the footer is entry 35. The test checks the data first and then the cells built from
// it at both ends of the list.
TEST_F(ListLevelTest, ThirtyFourRowsThenTheFooter) {
  BootList();
  ASSERT_EQ(list->_data.size(), 35u);
  for (int r = 0; r < 34; ++r) {
    auto* row = dynamic_cast<RowData*>(list->_data[r].get());
    ASSERT_NE(row, nullptr) << "entry " << r;
    // Entries are indexed from 0, while idRow counts from 1.
    EXPECT_EQ(row->idRow, r + 1);
  }
  EXPECT_NE(dynamic_cast<FooterData*>(list->_data[34].get()), nullptr);
  EXPECT_EQ(scroller().NumberOfCells(), 35);
  EXPECT_FLOAT_EQ(scroller().CellSize(7), ListLevel::kCellViewSize);

  list->OnOpen(true, false);
  LevelRowCellView* first = Row(0);
  ASSERT_NE(first, nullptr);
  // The name uses level indexes from 0, so the row named 0 to 2 shows levels 1 to 3.
  EXPECT_EQ(first->gameObject().name(), "Cell 0 to 2");
  ASSERT_EQ(first->rowCellViews.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(first->rowCellViews[i]->ID, i + 1);
    EXPECT_EQ(first->rowCellViews[i]->itemLevelIdText->text, std::to_string(i + 1));
  }

  // The end of the list: the last row holds level 100 alone, then the footer.
  scroller().SetScrollPosition(scroller().ScrollSize());
  // Row finds only cells on show, so this works only after scrolling to the end. Row 33 covers the
  // numbers 100 to 102, and the last two have no level.
  LevelRowCellView* last = Row(33);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->gameObject().name(), "Cell 99 to 101");
  EXPECT_EQ(last->rowCellViews[0]->ID, 100);
  EXPECT_TRUE(last->rowCellViews[0]->container->activeSelf());
  EXPECT_FALSE(last->rowCellViews[1]->container->activeSelf());
  EXPECT_FALSE(last->rowCellViews[2]->container->activeSelf());
  const auto cells = scroller().ActiveCellViews();
  ASSERT_FALSE(cells.empty());
  EXPECT_EQ(cells.back()->dataIndex, 34);
  EXPECT_EQ(cells.back()->gameObject().name(), "[Cross Ads]");
}

// What a button must show for one level number.
struct Expect {
  int id;
  LevelCellView::State state;
};
struct StateCase {
  int biggest;
  bool winAll;
  std::vector<Expect> expects;
};

// Runs ListSceneTest's set-up once for each saved progress in the table below.
class LevelStateTest : public ListSceneTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(LevelStateTest, ButtonShowsPassedCurrentOrLocked) {
  // Progress is stored before booting, so the managers start up with it.
  SectionSettings::SetBiggestPlayLevel(GetParam().biggest);
  SectionSettings::SetIsWinAll(GetParam().winAll);
  BootList();
  // The row is placed straight on the canvas, without the scroller, and one of its cells is driven
  // by hand.
  vt::GameObject* rowObject = content.Instantiate(scene, "Prefabs/screens/LevelRowCell", &ui->transform());
  ASSERT_NE(rowObject, nullptr);
  LevelCellView& cell = *rowObject->GetComponent<LevelRowCellView>()->rowCellViews[0];
  // Both orders, so each state is entered from the others.
  std::vector<Expect> expects = GetParam().expects;
  for (int pass = 0; pass < 2; ++pass) {
    for (const Expect& e : expects) {
      SCOPED_TRACE("level " + std::to_string(e.id));
      // The same cell is reused for every level, as in a scrolling list, so anything left over
      // from the state before would fail the checks below.
      cell.SetData(nullptr, e.id);
      ASSERT_EQ(cell.state(), e.state);
      if (e.state == LevelCellView::State::Hidden) {
        EXPECT_FALSE(cell.container->activeSelf());
        // A hidden cell promises only that its container is off, so the remaining checks do not
        // apply.
        continue;
      }
      EXPECT_TRUE(cell.container->activeSelf());
      EXPECT_EQ(cell.ID, e.id);
      EXPECT_EQ(cell.itemLevelIdText->text, std::to_string(e.id));
      const bool current = e.state == LevelCellView::State::Current;
      // The current level shows objQuestion in place of the background image.
      EXPECT_EQ(cell.objQuestion->activeSelf(), current);
      EXPECT_EQ(cell.bgImage->enabled(), !current);
      // The number moves under objQuestion while the level is current and has to move back
      // afterwards; left there, it would disappear along with the inactive parent.
      EXPECT_EQ(cell.itemLevelIdText->transform().parent(),
                current ? &cell.objQuestion->transform() : &cell.container->transform());
      // Passed and current levels can both be pressed.
      EXPECT_EQ(cell.button->interactable, e.state != LevelCellView::State::Locked);
      const vt::Sprite& want = e.state == LevelCellView::State::Passed   ? cell.spritePass
                               : e.state == LevelCellView::State::Locked ? cell.spriteNotPass
                                                                         : cell.spritePlaying;
      // Compared for the current level too, although its background image is disabled.
      EXPECT_EQ(cell.bgImage->sprite.path, want.path);
    }
    std::reverse(expects.begin(), expects.end());
  }
}

using S = LevelCellView::State;
// Levels below the biggest are passed, the biggest itself is current, higher ones up to 100 are
// locked, and numbers above 100 are hidden. With 88, for instance, 87 is passed, 88 current and 89
// locked. The one exception is level 100, which turns from current to passed once everything is
// won.
INSTANTIATE_TEST_SUITE_P(
    Progress, LevelStateTest,
    ::testing::Values(
        StateCase{1, false, {{1, S::Current}, {2, S::Locked}, {100, S::Locked}, {101, S::Hidden}}},
        StateCase{88, false, {{1, S::Passed}, {87, S::Passed}, {88, S::Current}, {89, S::Locked}, {100, S::Locked}}},
        StateCase{95, false, {{94, S::Passed}, {95, S::Current}, {96, S::Locked}, {102, S::Hidden}}},
        // IsWinAll only matters for the last level; below it B is simply the current level.
        StateCase{95, true, {{94, S::Passed}, {95, S::Current}, {96, S::Locked}}},
        StateCase{100, false, {{99, S::Passed}, {100, S::Current}, {101, S::Hidden}}},
        StateCase{100, true, {{99, S::Passed}, {100, S::Passed}, {101, S::Hidden}}}));

struct JumpCase {
  const char* name;
  int biggest;
  int currentLevel;
  bool scrollToFirst;
  bool firstOpen;
  // Index of the expected row, counted from 0.
  int row;
  // The point of the row that is lined up with the same point of the viewport: 0.5 matches the
  // middles, 1 the ends.
  float offset;
};

class ListJumpTest : public ListSceneTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(ListJumpTest, OpensAtTheRowThatMatters) {
  const JumpCase& c = GetParam();
  SectionSettings::SetBiggestPlayLevel(c.biggest);
  BootList();
  // Set after booting, so that start-up cannot overwrite it.
  controller->currentLevelID = c.currentLevel;
  // Starts from Play so that the check for Menu below proves that opening the list changed the
  // state.
  controller->currentState = GameController::State::Play;
  list->OnOpen(c.scrollToFirst, c.firstOpen);

  // The choice is checked on its own first, so a failure shows whether the wrong row was picked or
  // the scroller went to the wrong place.
  const ListLevel::JumpTarget target = list->ChooseJumpTarget(c.scrollToFirst, c.firstOpen);
  EXPECT_EQ(target.row, c.row);
  EXPECT_FLOAT_EQ(target.offset, c.offset);
  EXPECT_TRUE(list->showing);
  EXPECT_TRUE(list->container->activeSelf());
  EXPECT_EQ(controller->currentState, GameController::State::Menu);

  // Where the row really is: centred, or its end at the viewport's end (within the range).
  vt::ScrollListView& s = scroller();
  const float point = s.CellStart(c.row) + c.offset * s.CellSize(c.row);
  // A row near the top would need a negative position to be centred, and one near the bottom a
  // position past the end, so the expected value is held within the scroll range.
  const float want = std::clamp(point - c.offset * s.ScrollRectSize(), 0.0f, s.ScrollSize());
  EXPECT_NEAR(s.scrollPosition(), want, 0.01f);
  EXPECT_NE(Row(c.row), nullptr);
}

// A level's row is (level - 1) / 3 rounded down: 88 gives 29, 91 gives 30 and 40 gives 13. The
// first opening follows the biggest level, later ones the current level, and scrollToFirst
// overrides both. Level 94 would be row 31, but so close to the end the list goes to row 33 with
// offset 1.
INSTANTIATE_TEST_SUITE_P(
    Openings, ListJumpTest,
    ::testing::Values(JumpCase{"MenuFreshProgress", 1, 1, false, true, 0, 0.5f},
                      JumpCase{"MenuB88CentresRow29", 88, 1, false, true, 29, 0.5f},
                      JumpCase{"MenuB91CentresRow30", 91, 1, false, true, 30, 0.5f},
                      JumpCase{"MenuB95GoesToTheEnd", 95, 1, false, true, 33, 1.0f},
                      JumpCase{"MenuB100GoesToTheEnd", 100, 1, false, true, 33, 1.0f},
                      JumpCase{"ScrollToFirstIgnoresProgress", 95, 100, true, false, 0, 0.5f},
                      JumpCase{"BarCentresCurrentLevel", 95, 40, false, false, 13, 0.5f},
                      JumpCase{"BarNearTheEnd", 95, 94, false, false, 33, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListLevelTest, PickingALevelLoadsItAndClosesTheList) {
  // Levels 1 and 2 are passed, 3 is current and everything from 4 on is locked.
  SectionSettings::SetBiggestPlayLevel(3);
  BootList();
  list->OnOpen(false, true);
  LevelRowCellView* row = Row(0);
  ASSERT_NE(row, nullptr);

  // A locked level is not pressable and does nothing when asked anyway.
  LevelCellView& locked = *row->rowCellViews[2];
  // The reference was taken while the cell showed level 3; refilling the row turns that same cell
  // into level 6.
  row->SetData(list->_data, 1);  // levels 4 to 6: all locked
  EXPECT_FALSE(locked.button->IsInteractable());
  const int before = controller->currentLevelID;
  locked.button->Press();
  // Calls the handler without the button, so the handler itself has to refuse a locked level.
  locked.OnLevelButtonClick();
  EXPECT_TRUE(list->showing);
  EXPECT_EQ(controller->currentLevelID, before);
  EXPECT_EQ(controller->currentState, GameController::State::Menu);

  // Puts levels 1 to 3 back, so the cell at index 1 is level 2 again.
  row->SetData(list->_data, 0);
  row->rowCellViews[1]->button->Press();  // level 2, passed
  EXPECT_FALSE(list->showing);
  EXPECT_FALSE(list->container->activeSelf());
  EXPECT_EQ(controller->currentState, GameController::State::Play);
  EXPECT_EQ(controller->currentLevelID, 2);
  ASSERT_NE(controller->levelObject(), nullptr);
  EXPECT_EQ(MusicClip(), sound->listMusicGamePlay.front().get());
  EXPECT_TRUE(gamePlay->gameObject().activeSelf());  // the in-game bar

  // Opening again from the bar: state Menu, the bar closed, row of level 2.
  list->OnOpen(false, false);
  EXPECT_TRUE(list->showing);
  EXPECT_EQ(controller->currentState, GameController::State::Menu);
}

TEST_F(ListLevelTest, ALevelThatCannotLoadLeavesTheListOpen) {
  // With this progress level 7 counts as passed, so the pick is not refused as locked and only the
  // failed load can keep the list open.
  SectionSettings::SetBiggestPlayLevel(10);
  BootList();
  list->OnOpen(false, true);
  LevelRowCellView* row = Row(2);  // levels 7 to 9: the test content has no such levels
  ASSERT_NE(row, nullptr);
  {
    // Quiet only within this block, around the load that is expected to fail.
    QuietLog quiet;
    row->rowCellViews[0]->OnLevelButtonClick();
  }
  EXPECT_TRUE(list->showing);
  EXPECT_TRUE(list->container->activeSelf());
  EXPECT_EQ(controller->currentState, GameController::State::Menu);
}

// A picture of the open list (B = 5) drawn headless; VANTREL_SCREENSHOT_DIR keeps a copy.
TEST_F(ListLevelTest, DrawsTheOpenList) {
  SectionSettings::SetBiggestPlayLevel(5);
  vt::RenderDeviceDef def;
  def.width = 720;
  def.height = 1280;
  auto device = vt::RenderDevice::Create(def);
  // A machine without a usable device skips the test instead of failing it.
  if (!device) GTEST_SKIP() << "no headless render device here";
  vt::RenderSystem::Of(scene).SetDevice(device);
  vt::RenderSystem::Of(scene).SetScreenSize(720, 1280);
  BootList();
  list->OnOpen(true, false);
  // Lets the opened list be drawn before the picture is saved.
  Run(2);
  const char* keep = std::getenv("VANTREL_SCREENSHOT_DIR");
  const std::string file = keep != nullptr ? std::string(keep) + "/level_list.png" : (dir / "level_list.png").string();
  ASSERT_TRUE(device->SavePng(file));
  // A rough check that a real picture was written; it says nothing about what the picture shows.
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

}  // namespace
}  // namespace vantrel::test
