/*
 * Ties the type and field names used by templates to the C++ classes and member pointers of the
 * game-flow components, through one call on the registry.
 */
#include "game/flow_types.h"

#include "game/game_controller.h"
#include "game/level.h"
#include "game/pose.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/content/type_registry.h"
#include "platform/ui/canvas_scaler.h"
#include "linking/rope_controller.h"
#include "sound/sound_clip.h"

namespace vantrel {

void RegisterFlowTypes(vt::TypeRegistry& registry) {
  // Awake reads unlockAllLevel and Start reads canvasScaler, so both need their values before
  // those run. The running state (currentLevel, currentLevelID, currentState) has no field here,
  // as the controller sets it itself from saved progress and play.
  registry.Register<GameController>("GameController")
      .Field("levelParent", &GameController::levelParent)
      .Field("canvasScaler", &GameController::canvasScaler)
      .Field("effectTrap", &GameController::effectTrap)
      .Field("unlockAllLevel", &GameController::unlockAllLevel);

  registry.Register<Pose>("Pose").Field("sound", &Pose::sound);

  // isWin, isLose, levelSound and tutorial are set by the level itself on its first frame.
  registry.Register<Level>("Level")
      .Field("ropeController", &Level::ropeController)
      .Field("poseBefore", &Level::poseBefore)
      .Field("poseWin", &Level::poseWin)
      .Field("poseLose", &Level::poseLose)
      .Field("listObjHideWhenWin", &Level::listObjHideWhenWin)
      .Field("listObjHideWhenLose", &Level::listObjHideWhenLose)
      .Field("winSound", &Level::winSound)
      .Field("loseSound", &Level::loseSound)
      .Field("hint", &Level::hint)
      .Field("forceShowHint", &Level::forceShowHint);
}

}  // namespace vantrel
