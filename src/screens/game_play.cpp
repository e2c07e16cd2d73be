/*
 * Switches between the level bar and the level list, keeping the game controller's state in step:
 * Play when the bar opens, Menu when it closes. Both ways back to the list hand their screen
 * changes to the UI controller's fade as a callback and request the list music outside it.
 * Controllers are looked up again inside the callbacks.
 */
#include "screens/game_play.h"

#include "game/game_controller.h"
#include "platform/core/game_object.h"
#include "screens/list_level.h"
#include "screens/ui_controller.h"
#include "screens/win_popup.h"
#include "sound/sound_manager.h"

namespace vantrel {

namespace {

void PlaySelectLevelMusic() {
  if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayBackgroundSound(sound->listMusicSelectLevel);
}

}  // namespace

void GamePlay::OnOpen() {
  gameObject().SetActive(true);
  if (GameController::instance) GameController::instance->currentState = GameController::State::Play;
}

void GamePlay::OnClose() {
  if (GameController::instance) GameController::instance->currentState = GameController::State::Menu;
  gameObject().SetActive(false);
}

void GamePlay::OnClickSelectLevel() {
  GameController* game = GameController::instance.Get();
  UIController* ui = UIController::instance.Get();
  if (game == nullptr || ui == nullptr || game->currentState != GameController::State::Play) return;
  // The callback may outlive this object, so it holds a reference and checks it before closing the
  // bar.
  vt::Ref<GamePlay> self(this);
  ui->StartFadeScreen([self] {
    UIController* ui = UIController::instance.Get();
    if (ui != nullptr && ui->listLevel) ui->listLevel->OnOpen(false, false);
    if (self) self->OnClose();
    // Comes after OnClose, so the state is already Menu when the level is destroyed.
    if (GameController::instance) GameController::instance->DestroyLevel();
  });
  PlaySelectLevelMusic();
}

// Unlike OnClickSelectLevel, this does not require the Play state.
void GamePlay::OnClickSelectLevelFromWinPopup() {
  UIController* ui = UIController::instance.Get();
  if (ui == nullptr) return;
  vt::Ref<GamePlay> self(this);
  ui->StartFadeScreen([self] {
    UIController* ui = UIController::instance.Get();
    if (ui != nullptr && ui->listLevel) ui->listLevel->OnOpen(false, false);
    if (ui != nullptr && ui->winPopup) ui->winPopup->OnClose();
    if (self) self->OnClose();
  });
  PlaySelectLevelMusic();
}

void GamePlay::OnClickSkipLevel() {
  if (GameController::instance) GameController::instance->OnSkipLevelButtonClick();
}

}  // namespace vantrel
