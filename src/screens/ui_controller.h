// UIController: the game's one screen controller, on the UI canvas. It holds the other screens
// (level list, popups, in-game bar) and the hint button so the game controller and the screens
// reach each other through it, picks the first screen at start-up, runs the main menu (logo,
// play and level-list buttons, the settings group with the sound and music toggles) and owns
// the full-screen fade through which screens change and the dim panel behind small popups.
#pragma once

#include <vector>

#include "base/callback.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/signal.h"
#include "platform/render/sprite.h"

namespace vt {
class GameObject;
class Image;
class SkeletonAnimation;
class TrackEntry;
class Transform;
}  // namespace vt

namespace vantrel {

class CrossAdsEvent;
class GamePlay;
class ListLevel;
class LosePopup;
class WinPopup;

class UIController : public vt::Component {
 public:
  // Seconds the fade takes to cover the screen, and again to uncover it.
  static constexpr float kFadeSeconds = 0.45f;
  // The same with reduced motion, and the dim panel's fades then.
  static constexpr float kReducedFadeSeconds = 0.15f;
  static constexpr float kReducedPanelSeconds = 0.1f;
  // Seconds the settings group's "In" / "Out" presets are given to finish; presses meanwhile
  // are ignored.
  static constexpr float kSettingAnimSeconds = 0.5f;
  // Seconds after start-up before the menu's cross-promotion slot is shown.
  static constexpr float kCrossAdsDelaySeconds = 0.5f;
  // Seconds after a (re)start before the logo plays its "in" animation.
  static constexpr float kLogoDelaySeconds = 0.25f;
  // Dim panel alphas and durations (seconds).
  static constexpr float kPanelAlpha = 190.0f / 255.0f;
  static constexpr float kPanelSeconds = 0.2f;
  static constexpr float kLoadingPanelAlpha = 150.0f / 255.0f;
  static constexpr float kLoadingPanelSeconds = 0.1f;

  // The single screen controller; empty before it is created and after it is destroyed.
  static vt::Ref<UIController> instance;
  // Frames per second the game asks of the app's loop.
  static constexpr int kTargetFrameRate = 60;

  // ---- template fields (main scene) ----
  vt::Ref<ListLevel> listLevel;
  vt::Ref<WinPopup> winPopup;
  vt::Ref<LosePopup> losePopup;
  vt::Ref<vt::GameObject> hintObj;      // the in-game hint button (an object with a Button)
  vt::Ref<vt::Image> panelPopup;        // dim panel behind small popups, inactive when not shown
  vt::Ref<vt::GameObject> menuObj;      // the main menu, active while it is shown
  vt::Ref<vt::Image> fadeScreen;        // full-screen cover, inactive except during a fade
  vt::Ref<GamePlay> gamePlay;           // the in-game bar
  vt::Ref<CrossAdsEvent> crossAds;      // the main menu's cross-promotion slot
  vt::Ref<vt::SkeletonAnimation> logoAnim;           // the menu's animated logo ("in", then "idle")
  std::vector<vt::Ref<vt::Transform>> listSettingButton;  // buttons with "In" / "Out" presets
  vt::Ref<vt::Image> musicImage;
  vt::Sprite musicEnableSprite;
  vt::Sprite musicDisableSprite;
  vt::Ref<vt::Image> soundImage;
  vt::Sprite soundEnableSprite;
  vt::Sprite soundDisableSprite;
  // The accessibility toggles of the settings group: icon, and its look when on and off.
  vt::Ref<vt::Image> tapToDrawImage;
  vt::Sprite tapToDrawEnableSprite;
  vt::Sprite tapToDrawDisableSprite;
  vt::Ref<vt::Image> reducedMotionImage;
  vt::Sprite reducedMotionEnableSprite;
  vt::Sprite reducedMotionDisableSprite;
  vt::Ref<vt::Image> largeHitRadiusImage;
  vt::Sprite largeHitRadiusEnableSprite;
  vt::Sprite largeHitRadiusDisableSprite;

  // ---- runtime state ----
  bool settingGroupShowing = false;  // the settings group is expanded
  bool isPlaySettingAnim = false;    // the settings group is expanding or collapsing
  // Set by the app (--level N) before the first frame: the first screen is then level N itself,
  // and no other level is loaded first. 0: the usual first screen.
  int startLevel = 0;

  // Covers the screen in kFadeSeconds, runs `callback` (may be null) at full cover, then
  // uncovers it in kFadeSeconds. A second fade started meanwhile runs its own callback too.
  void StartFadeScreen(Callback callback);
  // Uncovers the screen and hides the fade image at the end.
  void EndFadeScreen();

  // Restarts the logo: cleared now, "in" after kLogoDelaySeconds, then "idle" looping.
  void SetupLogo();
  // Back from the level list: menu shown, logo restarted, settings collapsed, level gone.
  void BackToMain();
  void HideMainMenu();

  // ---- button handlers ----
  void OnPlayButtonClick();
  // Starts level `id` at once, without the fade (the app's --level): the menu and an open level
  // list close and the in-game bar opens with the game-play music.
  void StartLevelNow(int id);
  void OnClickSelectLevel();
  void OnSettingButtonClick();
  void OnMusicButtonClick();
  void OnSoundButtonClick();
  // Accessibility toggles; each flips and stores its setting (levels loaded after it use it).
  void OnTapToDrawButtonClick();
  void OnReducedMotionButtonClick();
  void OnLargeHitRadiusButtonClick();

  // Seconds of each half of the full-screen fade: shorter with reduced motion.
  static float FadeSeconds();

  // Settings group collapsed at once (every button at scale 0).
  void ResetZoomSetting();

  // Dim panel: shown behind small popups, or lighter and quicker while something loads.
  void FadeInPanel();
  void FadeInPanelForLoading();
  void FadeOutPanel();

  // ---- lifecycle ----
  // Takes the single instance (a second controller leaves it to the first).
  void Awake() override;
  // Icons from the sound manager, the first screen, the logo.
  void Start() override;
  void OnDestroy() override;

 private:
  void CompleteBegin(vt::TrackEntry& entry);
  void ZoomInSetting();
  void ZoomOutSetting();
  void UpdateMusicState();
  void UpdateSoundState();
  void UpdateAccessibilityState();
  void RestartSettingPresets(const char* id);
  vt::Routine FadeIn(float target, vt::Ref<vt::Image> image, float time, Callback callback);
  vt::Routine FadeOut(vt::Ref<vt::Image> image, float time, Callback onComplete);

  vt::SubscriptionId logoCompleteId_ = 0;
};

}  // namespace vantrel
