#include "screens/list_level.h"

#include "game/game_controller.h"
#include "platform/core/game_object.h"
#include "screens/game_play.h"
#include "screens/ui_controller.h"

namespace vantrel {

void ListLevel::OnOpen(bool /*scrollToFirst*/, bool /*firstOpen*/) {
  if (container) {
    container->SetActive(true);
    container->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  }
  if (GameController::instance) GameController::instance->currentState = GameController::State::Menu;
  if (UIController::instance && UIController::instance->gamePlay) UIController::instance->gamePlay->OnClose();
  showing = true;
}

}  // namespace vantrel
