// ListLevel: the level list screen, from which the player picks a level. While it is open the
// game is in the menu state and the in-game bar is closed.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
class GameObject;
}

namespace vantrel {

class ListLevel : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<vt::GameObject> container;  // the whole list screen; active while the list is open

  // ---- runtime state ----
  bool showing = false;  // the list is open

  // Shows the list: state Menu, the in-game bar closed. `scrollToFirst` asks for the first
  // row, `firstOpen` (from the main menu) for the row of the highest unlocked level.
  void OnOpen(bool scrollToFirst, bool firstOpen);
};

}  // namespace vantrel
