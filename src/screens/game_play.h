// GamePlay: the in-game bar shown while a level is played, with the level's caption. Opening and
// closing it is where the screens switch the game between playing and the menus.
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

  // Hides the bar and sets the game state to Menu.
  void OnClose();
};

}  // namespace vantrel
