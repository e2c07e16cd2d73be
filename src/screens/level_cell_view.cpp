/*
 * Turns one row of the recycled level list into numbered buttons and starts the level whose button
 * is pressed. The row works out each button's level number from its row index, and the cell
 * compares that number with the saved progress to choose passed, current, locked or hidden. The
 * chosen state drives the look of the cell and also decides later whether a press does anything.
 * Cells are reused while scrolling, so each SetData has to undo whatever the previous level left
 * behind.
 */
#include "screens/level_cell_view.h"

#include <string>

#include "game/game_controller.h"
#include "base/section_settings.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/game_play.h"
#include "screens/ui_controller.h"
#include "sound/sound_manager.h"

namespace vantrel {

void LevelCellView::SetData(const Data* /*entry*/, int idCell) {
  const int total = SectionSettings::TotalLevel;
  // The last row can be partly filled: with 100 levels and 3 buttons, row 33 covers 100, 101 and
  // 102, and the last two hide here. ID keeps its old value then, so the press handler relies on
  // the Hidden state.
  if (idCell > total) {
    if (container) container->SetActive(false);
    state_ = State::Hidden;
    return;
  }
  if (container) container->SetActive(true);
  ID = idCell;
  if (itemLevelIdText) itemLevelIdText->text = std::to_string(ID);

  const int biggest = SectionSettings::BiggestPlayLevel();
  // Progress stops at the last level, so its number alone cannot show that the level is done; the
  // win-all flag turns it from Current to Passed.
  if (ID < biggest || (ID == biggest && biggest == total && SectionSettings::IsWinAll())) {
    state_ = State::Passed;
  } else if (ID > biggest) {
    state_ = State::Locked;
  } else {
    state_ = State::Current;
  }

  vt::Transform* labelHome = nullptr;
  if (state_ == State::Current) {
    labelHome = objQuestion ? &objQuestion->transform() : nullptr;
  } else {
    labelHome = container ? &container->transform() : nullptr;
  }
  // The label must leave objQuestion when a reused cell stops being the current level, because
  // that marker is switched off below and would take the number with it.
  if (itemLevelIdText && labelHome != nullptr && itemLevelIdText->transform().parent() != labelHome) {
    itemLevelIdText->transform().SetParent(labelHome, true);  // same place on screen
  }
  if (bgImage) {
    bgImage->sprite = state_ == State::Passed ? spritePass : state_ == State::Locked ? spriteNotPass : spritePlaying;
    bgImage->SetEnabled(state_ != State::Current);
  }
  if (objQuestion) objQuestion->SetActive(state_ == State::Current);
  if (button) button->interactable = state_ != State::Locked;
}

void LevelCellView::OnLevelButtonClick() {
  if (state_ == State::Hidden || state_ == State::Locked) return;
  GameController* game = GameController::instance.Get();
  if (game == nullptr) return;
  if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayAudioClip(sound->choiceLevel);
  game->currentState = GameController::State::Play;
  game->LoadLevel(ID);
  // A level that could not be loaded leaves the list open (the controller has reopened it).
  if (game->levelObject() == nullptr) return;
  if (ListLevel* list = ListLevel::instance.Get()) list->OnClose();
  if (UIController* ui = UIController::instance.Get(); ui != nullptr && ui->gamePlay) ui->gamePlay->OnOpen();
  if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayBackgroundSound(sound->listMusicGamePlay);
}

void LevelRowCellView::SetData(const ListEntries& entries, int startingIndex) {
  entries_ = &entries;
  startingIndex_ = startingIndex;
  const int count = static_cast<int>(rowCellViews.size());
  const Data* entry = startingIndex >= 0 && startingIndex < static_cast<int>(entries.size()) ? entries[startingIndex].get() : nullptr;
  for (int i = 0; i < count; ++i) {
    // Level numbers start at 1 while rows and buttons start at 0: row 2 with three buttons gives 0
    // + 2 * 3 + 1 = 7, then 8 and 9.
    if (LevelCellView* cell = rowCellViews[i].Get()) cell->SetData(entry, i + startingIndex * count + 1);
  }
}

}  // namespace vantrel
