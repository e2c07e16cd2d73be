#include "app/level_reload.h"

#include <string>

#include "app/game_app.h"
#include "game/game_controller.h"
#include "platform/core/log.h"

namespace vantrel {

bool ReloadCurrentLevel(GameApp& app) {
  GameController* controller = GameController::instance.Get();
  if (controller == nullptr || !controller->currentLevel) {
    vt::Log::Info("reload: no level is being played");
    return false;
  }
  const int level = controller->currentLevelID;
  // Nothing holds a parsed level once it is instantiated, so this drops it with its prefabs.
  app.library().Release();
  vt::Log::Info("reload: level " + std::to_string(level) + " from disk");
  controller->LoadLevel(level);
  return true;
}

}  // namespace vantrel
