#include "screens/screens_types.h"

#include "platform/content/type_registry.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/game_play.h"
#include "screens/list_level.h"
#include "screens/lose_popup.h"
#include "screens/ui_controller.h"
#include "screens/win_popup.h"

namespace vantrel {

void RegisterScreensTypes(vt::TypeRegistry& registry) {
  registry.Register<GamePlay>("GamePlay").Field("levelName", &GamePlay::levelName);
  registry.Register<WinPopup>("WinPopup");
  registry.Register<LosePopup>("LosePopup");
  registry.Register<ListLevel>("ListLevel").Field("container", &ListLevel::container);
  registry.Register<UIController>("UIController")
      .Field("listLevel", &UIController::listLevel)
      .Field("winPopup", &UIController::winPopup)
      .Field("losePopup", &UIController::losePopup)
      .Field("hintObj", &UIController::hintObj)
      .Field("fadeScreen", &UIController::fadeScreen)
      .Field("gamePlay", &UIController::gamePlay);
}

}  // namespace vantrel
