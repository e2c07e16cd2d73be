// UIController: the game's one screen controller, on the UI canvas. It holds the other screens
// (level list, popups, in-game bar) and the hint button so the game controller and the screens
// reach each other through it, and owns the full-screen fade through which screens change.
#pragma once

#include "game/callback.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
class GameObject;
class Image;
}  // namespace vt

namespace vantrel {

class GamePlay;
class ListLevel;
class LosePopup;
class WinPopup;

class UIController : public vt::Component {
 public:
  // Seconds the fade takes to cover the screen, and again to uncover it.
  static constexpr float kFadeSeconds = 0.45f;

  // The single screen controller; empty before it is created and after it is destroyed.
  static vt::Ref<UIController> instance;

  // ---- template fields (main scene) ----
  vt::Ref<ListLevel> listLevel;
  vt::Ref<WinPopup> winPopup;
  vt::Ref<LosePopup> losePopup;
  vt::Ref<vt::GameObject> hintObj;  // the in-game hint button (an object with a Button)
  vt::Ref<vt::Image> fadeScreen;    // full-screen cover, inactive except during a fade
  vt::Ref<GamePlay> gamePlay;       // the in-game bar

  // Covers the screen in kFadeSeconds, runs `callback` (may be null) at full cover, then
  // uncovers it in kFadeSeconds. A second fade started meanwhile runs its own callback too.
  void StartFadeScreen(Callback callback);
  // Uncovers the screen and hides the fade image at the end.
  void EndFadeScreen();

  // ---- lifecycle ----
  // Takes the single instance (a second controller leaves it to the first).
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace vantrel
