/*
 * Makes the screen components known to the type registry by name, so that templates can fill their
 * fields and scene buttons can call their methods. RegisterScreensTypes fills one registry in two
 * stages: first the types, each with field names paired with member pointers, then the handler
 * table, which pairs a type and a name with a method. The list types are left to RegisterListTypes
 * between the two popups and the UI controller.
 */
#include "screens/screens_types.h"

#include "game/game_controller.h"
#include "platform/anim/particle_system.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/content/type_registry.h"
#include "platform/ui/canvas_group.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens/game_play.h"
#include "screens/keyboard_shortcuts.h"
#include "screens/list_level.h"
#include "screens/list_types.h"
#include "screens/lose_popup.h"
#include "screens/ui_controller.h"
#include "screens/win_popup.h"
#include "services/cross_ads_event.h"

namespace vantrel {

// The compiler checks the member pointers but not the quoted names. Renaming a member in C++
// therefore breaks the build here until the pointer is changed, while a changed string still
// compiles and no longer matches data that uses the former name. Keep the strings stable, or
// change them together with the templates and scenes that refer to them.
void RegisterScreensTypes(vt::TypeRegistry& registry) {
  registry.Register<KeyboardShortcuts>("KeyboardShortcuts")
      .Field("helpLine", &KeyboardShortcuts::helpLine)
      .Field("quitPrompt", &KeyboardShortcuts::quitPrompt);
  registry.Register<GamePlay>("GamePlay").Field("levelName", &GamePlay::levelName);
  // The spelling "tittle" is part of the registered names here and in LosePopup, so it can change
  // only together with the data that uses it.
  registry.Register<WinPopup>("WinPopup")
      .Field("container", &WinPopup::container)
      .Field("posShowLevel", &WinPopup::posShowLevel)
      .Field("tittle", &WinPopup::tittle)
      .Field("fxWin", &WinPopup::fxWin)
      .Field("selectLevelButton", &WinPopup::selectLevelButton)
      .Field("replayButton", &WinPopup::replayButton)
      .Field("nextButton", &WinPopup::nextButton)
      .Field("tittleRandoms", &WinPopup::tittleRandoms)
      .Field("posLeft", &WinPopup::posLeft)
      .Field("posRight", &WinPopup::posRight)
      .Field("fxLeft", &WinPopup::fxLeft)
      .Field("fxRight", &WinPopup::fxRight)
      .Field("crossAds", &WinPopup::crossAds);
  // Seven of these eight names also occur in WinPopup; skipButton is the one that does not. Fields
  // are registered per type, so the same name can point to a different member in each popup.
  registry.Register<LosePopup>("LosePopup")
      .Field("container", &LosePopup::container)
      .Field("posShowLevel", &LosePopup::posShowLevel)
      .Field("tittle", &LosePopup::tittle)
      .Field("selectLevelButton", &LosePopup::selectLevelButton)
      .Field("replayButton", &LosePopup::replayButton)
      .Field("skipButton", &LosePopup::skipButton)
      .Field("tittleRandoms", &LosePopup::tittleRandoms)
      .Field("crossAds", &LosePopup::crossAds);
  RegisterListTypes(registry);  // the level list, its cells, BaseButton and the rating popup
  // This list covers the template fields only. The run-time members settingGroupShowing,
  // isPlaySettingAnim and startLevel are not in it: they begin with their C++ defaults, and the
  // app may set startLevel before the first frame. The five toggles each take three entries: the
  // image, then the sprites for on and off.
  registry.Register<UIController>("UIController")
      .Field("listLevel", &UIController::listLevel)
      .Field("winPopup", &UIController::winPopup)
      .Field("losePopup", &UIController::losePopup)
      .Field("hintObj", &UIController::hintObj)
      .Field("panelPopup", &UIController::panelPopup)
      .Field("menuObj", &UIController::menuObj)
      .Field("fadeScreen", &UIController::fadeScreen)
      .Field("gamePlay", &UIController::gamePlay)
      .Field("crossAds", &UIController::crossAds)
      .Field("logoAnim", &UIController::logoAnim)
      .Field("listSettingButton", &UIController::listSettingButton)
      .Field("musicImage", &UIController::musicImage)
      .Field("musicEnableSprite", &UIController::musicEnableSprite)
      .Field("musicDisableSprite", &UIController::musicDisableSprite)
      .Field("soundImage", &UIController::soundImage)
      .Field("soundEnableSprite", &UIController::soundEnableSprite)
      .Field("soundDisableSprite", &UIController::soundDisableSprite)
      .Field("tapToDrawImage", &UIController::tapToDrawImage)
      .Field("tapToDrawEnableSprite", &UIController::tapToDrawEnableSprite)
      .Field("tapToDrawDisableSprite", &UIController::tapToDrawDisableSprite)
      .Field("reducedMotionImage", &UIController::reducedMotionImage)
      .Field("reducedMotionEnableSprite", &UIController::reducedMotionEnableSprite)
      .Field("reducedMotionDisableSprite", &UIController::reducedMotionDisableSprite)
      .Field("largeHitRadiusImage", &UIController::largeHitRadiusImage)
      .Field("largeHitRadiusEnableSprite", &UIController::largeHitRadiusEnableSprite)
      .Field("largeHitRadiusDisableSprite", &UIController::largeHitRadiusDisableSprite);

  // Handlers the main scene binds to buttons.
  vt::HandlerTable& handlers = registry.handlers();
  handlers.Add<UIController>("OnPlayButtonClick", &UIController::OnPlayButtonClick);
  handlers.Add<UIController>("OnClickSelectLevel", &UIController::OnClickSelectLevel);
  handlers.Add<UIController>("OnSettingButtonClick", &UIController::OnSettingButtonClick);
  handlers.Add<UIController>("OnMusicButtonClick", &UIController::OnMusicButtonClick);
  handlers.Add<UIController>("OnSoundButtonClick", &UIController::OnSoundButtonClick);
  handlers.Add<UIController>("OnTapToDrawButtonClick", &UIController::OnTapToDrawButtonClick);
  handlers.Add<UIController>("OnReducedMotionButtonClick", &UIController::OnReducedMotionButtonClick);
  handlers.Add<UIController>("OnLargeHitRadiusButtonClick", &UIController::OnLargeHitRadiusButtonClick);
  // Not a click handler by name, but listed here so that a button can bring up the loading panel
  // directly. It uses alpha 150/255 instead of the 190/255 of FadeInPanel.
  handlers.Add<UIController>("FadeInPanelForLoading", &UIController::FadeInPanelForLoading);
  handlers.Add<KeyboardShortcuts>("OnQuitButtonClick", &KeyboardShortcuts::OnQuitButtonClick);
  handlers.Add<KeyboardShortcuts>("OnStayButtonClick", &KeyboardShortcuts::OnStayButtonClick);
  // OnClickSelectLevel is added for four types: UIController, GamePlay, WinPopup and LosePopup.
  // The type argument tells these entries apart, so it must match the component that the button is
  // bound to.
  handlers.Add<GamePlay>("OnClickSelectLevel", &GamePlay::OnClickSelectLevel);
  handlers.Add<GamePlay>("OnClickSelectLevelFromWinPopup", &GamePlay::OnClickSelectLevelFromWinPopup);
  handlers.Add<GamePlay>("OnClickSkipLevel", &GamePlay::OnClickSkipLevel);
  handlers.Add<WinPopup>("OnClickNextLevel", &WinPopup::OnClickNextLevel);
  handlers.Add<WinPopup>("OnClickReplayLevel", &WinPopup::OnClickReplayLevel);
  handlers.Add<WinPopup>("OnClickSelectLevel", &WinPopup::OnClickSelectLevel);
  handlers.Add<LosePopup>("OnClickSkipLevel", &LosePopup::OnClickSkipLevel);
  handlers.Add<LosePopup>("OnClickReplayLevel", &LosePopup::OnClickReplayLevel);
  handlers.Add<LosePopup>("OnClickSelectLevel", &LosePopup::OnClickSelectLevel);
  // The in-game hint button leads straight into the game controller.
  handlers.Add<GameController>("WatchHintVideo", &GameController::WatchHintVideo);
}

}  // namespace vantrel
