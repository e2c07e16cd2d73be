/*
 * Drives the win popup from opening to the button press that leaves it. OnOpen records a finished
 * game, then starts title, sound, fade, level and button animations through PopupShow; the
 * confetti and the cross-promotion slot start from callbacks handed to it. The click handlers
 * change level or screen inside a screen fade and close the popup from a callback of that fade.
 * OnClose stops the effects, rests the container and buttons, hides the slot and deactivates the
 * object.
 */
#include "screens/win_popup.h"

#include "game/game_controller.h"
#include "base/section_settings.h"
#include "base/task_util.h"
#include "platform/anim/particle_system.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas_group.h"
#include "screens/game_play.h"
#include "screens/list_level.h"
#include "screens/popup_show.h"
#include "screens/rate_controller.h"
#include "screens/ui_controller.h"
#include "services/cross_ads_event.h"
#include "sound/sound_manager.h"

namespace vantrel {

namespace {

void MoveTo(vt::GameObject* object, vt::Transform* target) {
  if (object != nullptr && target != nullptr) object->transform().SetPosition(target->position());
}

}  // namespace

void WinPopup::OnOpen() {
  gameObject().SetActive(true);
  GameController* game = GameController::instance.Get();
  // With a TotalLevel of 50, winning level 50 sets the flag while level 49 does not.
  // playBeforeLastLevel blocks it even on level 50, the same test OnClickNextLevel uses to choose
  // between next level and list.
  if (game != nullptr && !game->playBeforeLastLevel && game->currentLevelID == SectionSettings::TotalLevel) {
    SectionSettings::SetIsWinAll(true);
  }
  PopupShow::PickTitle(scene(), tittle.Get(), tittleRandoms);
  if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayWin();
  PopupShow::FadeInContainer(scene(), container.Get());
  MoveTo(fxLeft.Get(), posLeft.Get());
  MoveTo(fxRight.Get(), posRight.Get());
  // The callback can run after the popup has been destroyed, so it holds a checked handle instead
  // of a raw this.
  vt::Ref<WinPopup> self(this);
  PopupShow::ShowLevel(scene(), posShowLevel.Get(), vt::Ease::Linear, [self] {
    if (!self) return;
    if (SectionSettings::ReducedMotion()) return;  // no confetti
    for (const vt::Ref<vt::ParticleSystem>& fx : self->fxWin) {
      if (fx) fx->Play(true);
    }
  });
  // The slot handle is copied so that the callback needs nothing from the popup itself.
  vt::Ref<CrossAdsEvent> slot = crossAds;
  PopupShow::PopButtons(scene(), {selectLevelButton, replayButton, nextButton}, [slot] {
    if (slot) slot->ShowCrossAds();
  });
  // The rate check belongs to the win, not to the popup: it runs on the screen controller, so
  // closing the popup early does not cancel it.
  if (UIController* ui = UIController::instance.Get()) {
    TaskUtil::Delay(
        *ui,
        [] {
          if (RateController::instance) RateController::instance->CheckRateStatus();
        },
        kRateCheckDelaySeconds);
  }
}

void WinPopup::OnClose() {
  for (const vt::Ref<vt::ParticleSystem>& fx : fxWin) {
    if (fx) fx->Stop(true);
  }
  PopupShow::Rest(scene(), container.Get(), {selectLevelButton.Get(), replayButton.Get(), nextButton.Get()});
  if (crossAds) crossAds->HideCrossAds();
  gameObject().SetActive(false);
}

void WinPopup::OnClickNextLevel() {
  UIController* ui = UIController::instance.Get();
  if (ui == nullptr) return;
  vt::Ref<WinPopup> self(this);
  ui->StartFadeScreen([self] {
    // Both singletons are looked up again because this runs during the fade, when the ui pointer
    // tested above may no longer be valid.
    GameController* game = GameController::instance.Get();
    UIController* ui = UIController::instance.Get();
    if (game != nullptr) {
      if (game->currentLevelID != SectionSettings::TotalLevel || game->playBeforeLastLevel) {
        // NextLevel has to come first: the play screen is opened only if it left a current level
        // behind.
        game->NextLevel();
        if (ui != nullptr && ui->gamePlay && game->currentLevel) ui->gamePlay->OnOpen();
      } else {
        // The last level was won: back to the list, from the top.
        if (ui != nullptr && ui->listLevel) ui->listLevel->OnOpen(true, false);
        if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayBackgroundSound(sound->listMusicSelectLevel);
      }
    }
    if (self) self->OnClose();
  });
}

void WinPopup::OnClickReplayLevel() {
  vt::Ref<WinPopup> self(this);
  PopupShow::ReplayThroughFade(
      [] {
        if (GameController* game = GameController::instance.Get()) game->ReplayLevel();
      },
      [self] {
        if (self) self->OnClose();
      });
}

void WinPopup::OnClickSelectLevel() {
  // Hides the slot at once instead of leaving it visible until the fade callback. OnClose hides it
  // a second time, which merely deactivates the same objects again.
  if (crossAds) crossAds->HideCrossAds();
  vt::Ref<WinPopup> self(this);
  PopupShow::SelectLevelThroughFade([self] {
    if (self) self->OnClose();
  });
}

}  // namespace vantrel
