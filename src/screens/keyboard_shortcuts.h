// KeyboardShortcuts: the game's keys, on the UI canvas beside the screen controller. R replays
// the level (while playing, and from either popup), Esc goes back one screen (a popup to its
// level replayed, the level to the level list, the list to the main menu, the menu to a quit
// question; Esc again quits), N goes on to the next level from the win popup, H shows the hint
// where the hint button is shown. F11 (full screen) belongs to the window. A key does what the
// matching button does, and only while that button could be pressed. The first time the
// in-game bar shows, a help line names the keys for a few seconds.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
class GameObject;
}

namespace vantrel {

class KeyboardShortcuts : public vt::Component {
 public:
  // Seconds the help line stays up.
  static constexpr float kHelpSeconds = 6.0f;

  // ---- template fields (main scene) ----
  vt::Ref<vt::GameObject> helpLine;    // the keys' help line, inactive at rest
  vt::Ref<vt::GameObject> quitPrompt;  // "Quit Vantrel?" over the main menu, inactive at rest

  // ---- button handlers ----
  void OnQuitButtonClick();  // asks the app to close
  void OnStayButtonClick();  // hides the quit question

  // True while the quit question is shown.
  bool quitPromptShown() const;

  void Update() override;

 private:
  void ShowHelpOnce();
  // Esc, R, N or H on the screen in front; false when the key means nothing there.
  void Back();
  void Replay();

  bool helpChecked_ = false;  // the help line has been shown (or was shown in an earlier run)
};

}  // namespace vantrel
