#include "screens/keyboard_shortcuts.h"

#include "game/game_controller.h"
#include "base/section_settings.h"
#include "base/task_util.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "screens/game_play.h"
#include "screens/list_level.h"
#include "screens/lose_popup.h"
#include "screens/rate_controller.h"
#include "screens/rate_popup.h"
#include "screens/ui_controller.h"
#include "screens/win_popup.h"

namespace vantrel {

namespace {

bool Up(const vt::Component* c) { return c != nullptr && c->gameObject().activeInHierarchy(); }
bool Up(const vt::GameObject* o) { return o != nullptr && o->activeInHierarchy(); }

// Presses `object`'s button as a click would, once the button can be pressed: shown, popped in
// (popup buttons grow from scale 0) and interactable. False when it cannot.
bool PressButton(vt::GameObject* object) {
  if (!Up(object) || object->transform().localScale().x < 0.5f) return false;
  vt::Button* button = object->GetComponent<vt::Button>();
  if (button == nullptr || !button->IsInteractable()) return false;
  button->Press();
  return true;
}

bool RatePopupOpen() {
  const RateController* rate = RateController::instance.Get();
  const RatePopup* popup = rate != nullptr ? rate->ratePopup.Get() : nullptr;
  return Up(popup) && popup->container && Up(popup->container.Get()) &&
         popup->container->transform().localScale().x > 0.5f;
}

}  // namespace

void KeyboardShortcuts::Update() {
  UIController* ui = UIController::instance.Get();
  if (ui == nullptr) return;
  ShowHelpOnce();
  // While the fade runs a screen change is already under way: keys wait for it.
  if (ui->fadeScreen && Up(&ui->fadeScreen->gameObject())) return;
  const vt::Input& input = scene().GetOrAddSystem<vt::Input>();
  GameController* game = GameController::instance.Get();

  if (input.GetKeyDown(vt::Key::Escape)) {
    Back();
    return;
  }
  if (input.GetKeyDown(vt::Key::R)) {
    Replay();
    return;
  }
  if (input.GetKeyDown(vt::Key::N)) {
    if (WinPopup* win = ui->winPopup.Get(); Up(win)) PressButton(win->nextButton.Get());
    return;
  }
  if (input.GetKeyDown(vt::Key::H)) {
    // The hint button itself decides (free hint, or a rewarded video) and is shown only in play.
    if (game != nullptr && game->currentState == GameController::State::Play) PressButton(ui->hintObj.Get());
  }
}

void KeyboardShortcuts::Back() {
  UIController* ui = UIController::instance.Get();
  GameController* game = GameController::instance.Get();
  if (quitPromptShown()) {
    OnQuitButtonClick();  // Esc on the question: yes, quit
    return;
  }
  if (RatePopupOpen()) {
    RateController::instance->ratePopup->OnClose();
    return;
  }
  if (WinPopup* win = ui->winPopup.Get(); Up(win)) {
    PressButton(win->replayButton.Get());
    return;
  }
  if (LosePopup* lose = ui->losePopup.Get(); Up(lose)) {
    PressButton(lose->replayButton.Get());
    return;
  }
  if (GamePlay* bar = ui->gamePlay.Get(); Up(bar)) {
    // Only while playing: a level being won or lost finishes first.
    if (game != nullptr && game->currentState == GameController::State::Play) bar->OnClickSelectLevel();
    return;
  }
  if (ListLevel* list = ui->listLevel.Get(); list != nullptr && list->showing) {
    list->OnClickBackToMainMenu();
    return;
  }
  if (Up(ui->menuObj.Get()) && quitPrompt) quitPrompt->SetActive(true);
}

void KeyboardShortcuts::Replay() {
  UIController* ui = UIController::instance.Get();
  GameController* game = GameController::instance.Get();
  if (WinPopup* win = ui->winPopup.Get(); Up(win)) {
    PressButton(win->replayButton.Get());
    return;
  }
  if (LosePopup* lose = ui->losePopup.Get(); Up(lose)) {
    PressButton(lose->replayButton.Get());
    return;
  }
  if (game == nullptr || game->currentState != GameController::State::Play || !game->currentLevel) return;
  // A fresh copy of the level being played, behind the fade like every screen change.
  ui->StartFadeScreen([] {
    GameController* g = GameController::instance.Get();
    UIController* u = UIController::instance.Get();
    if (g == nullptr) return;
    g->ReloadLevel();
    if (u != nullptr && u->gamePlay && g->currentLevel) u->gamePlay->OnOpen();
  });
}

void KeyboardShortcuts::ShowHelpOnce() {
  if (helpChecked_ || !helpLine) return;
  const UIController* ui = UIController::instance.Get();
  if (ui == nullptr || !Up(ui->gamePlay.Get())) return;
  helpChecked_ = true;
  // The keys are a window's: a headless run (tests, the verifier, screenshots) has no keyboard,
  // and its pictures should show the level, not the help line over it.
  const vt::RenderDevice* device = vt::RenderSystem::Of(scene()).device();
  if (device == nullptr || device->headless()) return;
  if (SectionSettings::KeyHelpShown()) return;
  SectionSettings::SetKeyHelpShown(true);
  helpLine->SetActive(true);
  vt::Ref<vt::GameObject> line = helpLine;
  TaskUtil::Delay(
      *this,
      [line] {
        if (line) line->SetActive(false);
      },
      kHelpSeconds);
}

bool KeyboardShortcuts::quitPromptShown() const { return Up(quitPrompt.Get()); }

void KeyboardShortcuts::OnQuitButtonClick() { scene().time().quitRequested = true; }

void KeyboardShortcuts::OnStayButtonClick() {
  if (quitPrompt) quitPrompt->SetActive(false);
}

}  // namespace vantrel
