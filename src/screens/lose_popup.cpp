/*
 * Runs the popup for a lost level, from its entrance to the three ways out: skip, replay or the
 * level list. Opening starts the animations through PopupShow, and closing stops them and puts
 * everything back at rest so the popup can open again. Each way out goes through the screen fade,
 * whose callback closes the popup and swaps the level or the screen. A skip saves progress first,
 * inside the reward callback, and only then starts the fade.
 */
#include "screens/lose_popup.h"

#include <algorithm>

#include "game/game_controller.h"
#include "base/section_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas_group.h"
#include "screens/game_play.h"
#include "screens/list_level.h"
#include "screens/popup_show.h"
#include "screens/ui_controller.h"
#include "services/cross_ads_event.h"
#include "services/bridge.h"
#include "sound/sound_manager.h"

namespace vantrel {

namespace {

// Stepping past the last level stays on it: with 100 levels, 100 + 1 gives 100 again.
int ClampLevel(int value) { return std::clamp(value, 0, SectionSettings::TotalLevel); }

}  // namespace

void LosePopup::OnOpen() {
  gameObject().SetActive(true);
  GameController* game = GameController::instance.Get();
  // Reaching this popup on the last level sets the win-all flag too, and the level list then shows
  // that level as passed.
  if (game != nullptr && !game->playBeforeLastLevel && game->currentLevelID == SectionSettings::TotalLevel) {
    SectionSettings::SetIsWinAll(true);
  }
  PopupShow::PickTitle(scene(), tittle.Get(), tittleRandoms);
  if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayLose();
  PopupShow::FadeInContainer(scene(), container.Get());
  PopupShow::ShowLevel(scene(), posShowLevel.Get(), vt::kDefaultEase, nullptr);
  vt::Ref<CrossAdsEvent> slot = crossAds;
  PopupShow::PopButtons(scene(), {selectLevelButton, replayButton, skipButton}, [slot] {
    if (slot) slot->ShowCrossAds();
  });
}

void LosePopup::OnClose() {
  // Tweens are stopped and reset before the object is switched off, so the next OnOpen starts from
  // alpha 0 and scale 0.
  PopupShow::Rest(scene(), container.Get(), {selectLevelButton.Get(), replayButton.Get(), skipButton.Get()});
  if (crossAds) crossAds->HideCrossAds();
  gameObject().SetActive(false);
}

void LosePopup::OnClickSkipLevel() {
  if (!Bridge::instance) return;
  vt::Ref<LosePopup> self(this);
  Bridge::instance->ShowReward([self] {
    GameController* game = GameController::instance.Get();
    if (!self || game == nullptr) return;
    // Only a skip of the highest unlocked level unlocks another. Skipping level 5 again with 20
    // unlocked moves to level 6 and leaves 20 as it is.
    if (game->currentLevelID == SectionSettings::BiggestPlayLevel()) {
      SectionSettings::SetBiggestPlayLevel(ClampLevel(SectionSettings::BiggestPlayLevel() + 1));
    }
    game->currentLevelID = ClampLevel(game->currentLevelID + 1);
    // Saved before the fade is asked for, so the paid skip is kept even when there is no
    // UIController to run it.
    SectionSettings::SetCurrentLevel(game->currentLevelID);
    UIController* ui = UIController::instance.Get();
    if (ui == nullptr) return;
    ui->StartFadeScreen([self] {
      if (!self) return;
      self->OnClose();
      self->SkipLevel();
    });
  });
}

void LosePopup::SkipLevel() {
  GameController* game = GameController::instance.Get();
  if (game == nullptr) return;
  UIController* ui = UIController::instance.Get();
  // currentLevelID has already been stepped and clamped here, so with 100 levels it reads 100
  // after skipping either 99 or 100. playBeforeLastLevel settles which branch is taken.
  if (game->currentLevelID != SectionSettings::TotalLevel || game->playBeforeLastLevel) {
    game->NextLevel();
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayBackgroundSound(sound->listMusicGamePlay);
    if (ui != nullptr && ui->gamePlay && game->currentLevel) ui->gamePlay->OnOpen();
    return;
  }
  // Level 100 was skipped: the run starts over at level 1, from the list's first row.
  game->currentLevelID = 1;
  game->DestroyLevel();
  SectionSettings::SetCurrentLevel(1);
  if (ui != nullptr && ui->listLevel) ui->listLevel->OnOpen(true, false);
}

void LosePopup::OnClickReplayLevel() {
  vt::Ref<LosePopup> self(this);
  PopupShow::ReplayThroughFade(
      [] {
        if (GameController* game = GameController::instance.Get()) game->ReloadLevel();
      },
      [self] {
        if (self) self->OnClose();
      });
}

void LosePopup::OnClickSelectLevel() {
  // The slot is hidden at the press, while the rest of the popup stays until the fade callback
  // closes it.
  if (crossAds) crossAds->HideCrossAds();
  vt::Ref<LosePopup> self(this);
  PopupShow::SelectLevelThroughFade([self] {
    if (self) self->OnClose();
  });
}

}  // namespace vantrel
