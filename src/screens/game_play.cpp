#include "screens/game_play.h"

#include "game/game_controller.h"
#include "platform/core/game_object.h"

namespace vantrel {

void GamePlay::OnClose() {
  if (GameController::instance) GameController::instance->currentState = GameController::State::Menu;
  gameObject().SetActive(false);
}

}  // namespace vantrel
