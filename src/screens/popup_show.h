// The motion both end-of-level popups share: the finished level glides into the popup while it
// shrinks, the popup's buttons pop in one after another, and everything returns to rest on close.
#pragma once

#include <string>
#include <vector>

#include "base/callback.h"
#include "platform/core/ref.h"
#include "platform/tween/ease.h"

namespace vt {
class CanvasGroup;
class Component;
class GameObject;
class Scene;
class Text;
class Transform;
}  // namespace vt

namespace vantrel {

struct PopupShow {
  // Seconds: the popup's fade-in, the level's glide and shrink, the wait before the first button,
  // and each button's pop-in.
  static constexpr float kContainerSeconds = 1.0f;
  static constexpr float kLevelSeconds = 0.5f;
  static constexpr float kFirstButtonDelay = 0.5f;
  static constexpr float kButtonSeconds = 0.25f;
  // Scale the finished level is shown at.
  static constexpr float kLevelScale = 0.95f;

  // A random element of `titles` on `label` (nothing when either is empty).
  static void PickTitle(vt::Scene& scene, vt::Text* label, const std::vector<std::string>& titles);
  // Fades `container` to 1 over kContainerSeconds.
  static void FadeInContainer(vt::Scene& scene, vt::CanvasGroup* container);
  // Glides the loaded level's root to S - 0.95 P (S: `showAt`, P: its position now), keeping
  // z at 0, and shrinks it to 0.95 keeping z scale 1. `scaleEase` and `onShrunk` (may be
  // null) are for the scale tween.
  static void ShowLevel(vt::Scene& scene, vt::Transform* showAt, vt::Ease scaleEase, Callback onShrunk);
  // Pops each button to scale 1 in turn, the first after kFirstButtonDelay, then runs `after`.
  static void PopButtons(vt::Scene& scene, std::vector<vt::Ref<vt::GameObject>> buttons, Callback after);
  // The popups' replay button: behind the full-screen fade, `replay` loads the level again, the
  // in-game bar reopens when a level is loaded, then `closePopup` runs. Nothing without screens.
  static void ReplayThroughFade(Callback replay, Callback closePopup);
  // The popups' level-list button: behind the fade the level list opens, `closePopup` runs and
  // the level is removed; the level-select music starts at once.
  static void SelectLevelThroughFade(Callback closePopup);
  // Rest state: container alpha 0 and every button at scale 0, their running tweens dropped.
  static void Rest(vt::Scene& scene, vt::CanvasGroup* container, const std::vector<vt::GameObject*>& buttons);
};

}  // namespace vantrel
