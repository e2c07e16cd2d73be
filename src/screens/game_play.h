// GamePlay: the in-game bar shown while a level is played, with the level's caption, a button
// back to the level list and a rewarded skip. Opening and closing it is where the screens switch
// the game between playing and the menus.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
class Text;
}

namespace vantrel {

class GamePlay : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<vt::Text> levelName;  // "Level " + number, written when a level is loaded

  // Shows the bar and sets the game state to Play.
  void OnOpen();
  // Hides the bar and sets the game state to Menu.
  void OnClose();

  // ---- button handlers ----
  // To the level list behind the fade; only while playing. The level is destroyed.
  void OnClickSelectLevel();
  // To the level list from the win popup; the level stays until the next load replaces it.
  void OnClickSelectLevelFromWinPopup();
  // Rewarded skip of the level being played.
  void OnClickSkipLevel();
};

}  // namespace vantrel
