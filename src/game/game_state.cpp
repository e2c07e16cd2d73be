/*
 * Builds a JSON snapshot of the running game without changing it: clock values first, then what
 * the controller holds. A scene without a controller yields just time and frames.
 */
#include "game/game_state.h"

#include "game/game_controller.h"
#include "game/level.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace vantrel {

namespace {

const char* StateName(GameController::State state) {
  switch (state) {
    case GameController::State::Menu: return "Menu";
    case GameController::State::Play: return "Play";
    case GameController::State::Winning: return "Winning";
    case GameController::State::Losing: return "Losing";
  }
  // Reached only by a value outside the enum, since every named state returns above.
  return "Menu";
}

}  // namespace

nlohmann::json DescribeGameState(vt::Scene& scene) {
  nlohmann::json j = nlohmann::json::object();
  j["time"] = scene.time().time;
  j["frames"] = scene.time().frameCount;
  if (const GameController* controller = GameController::instance.Get()) {
    j["state"] = StateName(controller->currentState);
    j["currentLevelID"] = controller->currentLevelID;
    if (const Level* level = controller->currentLevel.Get()) {
      j["level"] = {{"name", level->gameObject().name()}, {"isWin", level->isWin}, {"isLose", level->isLose},
                    {"hintShown", level->hint && level->hint->activeInHierarchy()}};
    } else {
      // An explicit null keeps the key present, so a reader can tell "no level" from "no
      // controller".
      j["level"] = nullptr;
    }
  }
  return j;
}

}  // namespace vantrel
