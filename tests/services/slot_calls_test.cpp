// The screens' cross-promotion slot calls in the real main scene (GameApp, headless): the menu
// shows its slot 0.5 s after start and hides it at once on play; each popup shows its slot
// after its buttons have popped in and hides it on close; the level list's footer cell shows its
// slot when it is first made.
#include <gtest/gtest.h>

#include "app/app_options.h"
#include "app/game_app.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_list_view.h"
#include "screens/list_level.h"
#include "screens/lose_popup.h"
#include "screens/ui_controller.h"
#include "screens/win_popup.h"
#include "services/bridge.h"
#include "services/cross_ads_display.h"
#include "services/ombrelcrossinstall.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

class SlotCallsTest : public ::testing::Test {
 protected:
  SlotCallsTest() {
    // Not the first run: the game starts on the main menu.
    vt::KeyValueStore::Open(dir_ / "vantrel.db")->SetInt("FirstOpenKey", 0);
    AppOptions options;
    options.headless = true;
    options.dataDir = dir_.path().string();
    app_ = std::make_unique<GameApp>(options);
    app_->SetUpHeadlessDrawing(false);
    EXPECT_TRUE(app_->LoadMainScene());
  }

  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) app_->scene().Frame(1.0f / 60.0f);
  }

  vt::GameObject* SlotOfDisplay() const {
    Ombrelcrossinstall* cross = Ombrelcrossinstall::instance.Get();
    if (cross == nullptr || !cross->crossAdsDisplay) return nullptr;
    vt::Transform* parent = cross->crossAdsDisplay->transform().parent();
    return parent != nullptr ? &parent->gameObject() : nullptr;
  }
  bool DisplayShown() const {
    Ombrelcrossinstall* cross = Ombrelcrossinstall::instance.Get();
    return cross != nullptr && cross->crossAdsDisplay && cross->crossAdsDisplay->gameObject().activeInHierarchy();
  }

  vt::test::TempDir dir_;
  std::unique_ptr<GameApp> app_;
};

TEST_F(SlotCallsTest, TheMenuShowsItsSlotAfterHalfASecondAndHidesItOnPlay) {
  vt::GameObject* menuSlot = app_->scene().Find("Main/Menu/MenuCanvas/CrossSlot");
  ASSERT_NE(menuSlot, nullptr);
  Run(0.4);
  EXPECT_FALSE(DisplayShown());
  Run(0.2);
  EXPECT_EQ(SlotOfDisplay(), menuSlot);
  EXPECT_TRUE(DisplayShown());
  ASSERT_TRUE(Bridge::instance);
  EXPECT_EQ(Bridge::instance->g_container.Get(), menuSlot->GetComponent<vt::RectTransform>());
  UIController::instance->OnPlayButtonClick();
  EXPECT_FALSE(DisplayShown());  // at once, not behind the fade
}

class PopupSlotTest : public SlotCallsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PopupSlotTest, ThePopupShowsItsSlotAfterItsButtonsAndHidesItOnClose) {
  const bool win = GetParam();
  Run(0.6);
  vt::GameObject* popupSlot = app_->scene().Find(win ? "Main/Canvas/WinPopup/CrossSlot" : "Main/Canvas/LosePopup/CrossSlot");
  ASSERT_NE(popupSlot, nullptr);
  UIController* ui = UIController::instance.Get();
  ASSERT_TRUE(ui->winPopup && ui->losePopup);
  if (win) {
    ui->winPopup->OnOpen();
  } else {
    ui->losePopup->OnOpen();
  }
  Run(1.1);  // the buttons are still popping in
  EXPECT_NE(SlotOfDisplay(), popupSlot);
  Run(0.3);
  EXPECT_EQ(SlotOfDisplay(), popupSlot);
  EXPECT_TRUE(DisplayShown());
  if (win) {
    ui->winPopup->OnClose();
  } else {
    ui->losePopup->OnClose();
  }
  EXPECT_FALSE(Ombrelcrossinstall::instance->crossAdsDisplay->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Popups, PopupSlotTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Win" : "Lose"); });

TEST_F(SlotCallsTest, TheLevelListFooterShowsItsSlotWhenItIsMade) {
  Run(0.6);
  ListLevel* list = UIController::instance->listLevel.Get();
  ASSERT_NE(list, nullptr);
  list->OnOpen(true, false);
  ASSERT_TRUE(list->scroller);
  list->scroller->SetScrollPosition(list->scroller->ScrollSize());  // the end, where the footer is
  Run(0.2);
  vt::GameObject* slot = SlotOfDisplay();
  ASSERT_NE(slot, nullptr);
  ASSERT_NE(slot->transform().parent(), nullptr);
  EXPECT_EQ(slot->name(), "CrossSlot");
  EXPECT_EQ(slot->transform().parent()->gameObject().name(), "SlotHolder");
  EXPECT_TRUE(DisplayShown());
}

}  // namespace
}  // namespace vantrel
