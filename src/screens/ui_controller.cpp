/*
 * Picks the first screen, runs the main menu with its settings group, and supplies the full-screen
 * fade and the dim panel. Start chooses between a requested level, the first run, the level list
 * and the menu. From the menu, a button press changes the music at once, while StartFadeScreen
 * swaps the screens in its callback under full cover and EndFadeScreen uncovers the result. The
 * toggles store the new setting first and then pick the icon by reading it back. Delayed work
 * looks up the objects it touches again, since they may have gone in the meantime.
 */
#include "screens/ui_controller.h"

#include "game/game_controller.h"
#include "base/section_settings.h"
#include "base/task_util.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_preset.h"
#include "platform/ui/image.h"
#include "screens/game_play.h"
#include "screens/list_level.h"
#include "services/cross_ads_event.h"
#include "sound/sound_manager.h"

namespace vantrel {

namespace {

SoundManager* Sound() { return SoundManager::instance.Get(); }

// The pointer to member lets callers name a clip list without holding a SoundManager. The list is
// read only once the instance is found; without one, nothing plays.
void PlayMusic(const SoundClipList SoundManager::*list) {
  if (SoundManager* sound = Sound()) sound->PlayBackgroundSound(sound->*list);
}

}  // namespace

vt::Ref<UIController> UIController::instance;

void UIController::Awake() {
  if (!instance) instance = this;
  scene().time().targetFrameRate = kTargetFrameRate;
}

void UIController::OnDestroy() {
  // Only the controller that holds the instance clears it, so destroying a second one leaves the
  // first reachable.
  if (instance == this) instance.Reset();
}

void UIController::Start() {
  UpdateSoundState();
  UpdateMusicState();
  UpdateAccessibilityState();

  GameController* game = GameController::instance.Get();
  // The order of the branches sets the priority: a requested level comes before the first run, and
  // that before the level list, which opens when the current level equals TotalLevel. The last
  // branch leaves the menu object as the scene has it and only starts its music.
  if (startLevel > 0) {
    // Straight into the level asked for; a first start counts as handled, as it would by play.
    if (SectionSettings::FirstOpen()) SectionSettings::SetFirstOpen(false);
    StartLevelNow(startLevel);
  } else if (SectionSettings::FirstOpen()) {
    // The very first run goes straight into play at the stored level.
    SectionSettings::SetFirstOpen(false);
    HideMainMenu();
    if (gamePlay) gamePlay->OnOpen();
    PlayMusic(&SoundManager::listMusicGamePlay);
    if (game != nullptr) game->LoadLevel(game->currentLevelID);
  } else if (game != nullptr && game->currentLevelID == SectionSettings::TotalLevel) {
    if (listLevel) listLevel->OnOpen(true, false);
    PlayMusic(&SoundManager::listMusicSelectLevel);
    HideMainMenu();
  } else {
    PlayMusic(&SoundManager::listMusicMainMenu);
  }
  SetupLogo();
  TaskUtil::Delay(
      *this,
      [this] {
        if (crossAds) crossAds->ShowCrossAds();
      },
      kCrossAdsDelaySeconds);
}

// ---- full-screen fade ----

float UIController::FadeSeconds() { return SectionSettings::ReducedMotion() ? kReducedFadeSeconds : kFadeSeconds; }

void UIController::StartFadeScreen(Callback callback) {
  vt::Image* image = fadeScreen.Get();
  if (image == nullptr) {
    // No cover to show: the change still happens when the screen would have been covered.
    TaskUtil::Delay(*this, std::move(callback), FadeSeconds());
    return;
  }
  image->gameObject().SetActive(true);
  vt::TweenDef def;
  def.ease = vt::Ease::InBack;
  // The completion below uses `this` directly, so the tween is linked to the controller it depends
  // on.
  def.link = vt::Ref<vt::Object>(this);
  def.onComplete = [this, callback = std::move(callback)] {
    EndFadeScreen();
    if (callback) callback();
  };
  scene().GetOrAddSystem<vt::TweenManager>().Fade(*image, 1.0f, FadeSeconds(), std::move(def));
}

void UIController::EndFadeScreen() {
  vt::Image* image = fadeScreen.Get();
  if (image == nullptr) return;
  vt::TweenDef def;
  def.ease = vt::Ease::OutBack;
  // Captures a ref to the cover instead of `this`, so this half needs no link to the controller.
  def.onComplete = [cover = fadeScreen] {
    if (cover) cover->gameObject().SetActive(false);
  };
  scene().GetOrAddSystem<vt::TweenManager>().Fade(*image, 0.0f, FadeSeconds(), std::move(def));
}

// ---- logo ----

void UIController::SetupLogo() {
  vt::SkeletonAnimation* logo = logoAnim.Get();
  if (logo == nullptr) return;
  // Track 0 is emptied with a mix time of 0, so a logo still in "idle" stops at once and does not
  // play on through the delay.
  logo->state().SetEmptyAnimation(0, 0.0f);
  TaskUtil::Delay(
      *this,
      [this] {
        vt::SkeletonAnimation* anim = logoAnim.Get();
        if (anim == nullptr) return;
        vt::AnimationState& state = anim->state();
        state.SetAnimation(0, "in", false);
        // One subscription at a time: a restart before "in" finished must not add a second.
        if (logoCompleteId_ != 0) state.Complete.Unsubscribe(logoCompleteId_);
        logoCompleteId_ = state.Complete.Subscribe([this](vt::TrackEntry& entry) { CompleteBegin(entry); }, this);
      },
      kLogoDelaySeconds);
}

// Only the end of "in" moves the logo on. The looping "idle" would raise Complete again at each
// pass, so the subscription is dropped here. The id returns to 0, which SetupLogo reads as "not
// subscribed".
void UIController::CompleteBegin(vt::TrackEntry& entry) {
  if (entry.animationName != "in") return;
  vt::SkeletonAnimation* logo = logoAnim.Get();
  if (logo == nullptr) return;
  logo->state().SetAnimation(0, "idle", true);
  logo->state().Complete.Unsubscribe(logoCompleteId_);
  logoCompleteId_ = 0;
}

// ---- main menu ----

void UIController::HideMainMenu() {
  if (vt::GameObject* menu = menuObj.Get()) menu->SetActive(false);
}

void UIController::BackToMain() {
  if (vt::GameObject* menu = menuObj.Get()) menu->SetActive(true);
  SetupLogo();
  ResetZoomSetting();
  if (GameController* game = GameController::instance.Get()) game->DestroyLevel();
  if (crossAds) crossAds->ShowCrossAds();
}

void UIController::OnPlayButtonClick() {
  if (SoundManager* sound = Sound()) sound->PlayAudioClip(sound->playButton);
  // The callback runs after the cover has closed, so it holds a ref and gives up if the controller
  // has gone by then.
  vt::Ref<UIController> self(this);
  StartFadeScreen([self] {
    if (!self) return;
    if (GameController* game = GameController::instance.Get()) game->LoadLevel(game->currentLevelID);
    self->HideMainMenu();
    // A level that could not be loaded has already opened the level list instead.
    GameController* game = GameController::instance.Get();
    if (self->gamePlay && (game == nullptr || game->currentLevel)) self->gamePlay->OnOpen();
  });
  // This stands outside the callback, so the music changes as the fade begins, before the level is
  // loaded.
  PlayMusic(&SoundManager::listMusicGamePlay);
  if (crossAds) crossAds->HideCrossAds();
}

void UIController::StartLevelNow(int id) {
  GameController* game = GameController::instance.Get();
  if (game == nullptr) return;
  // The list must close before LoadLevel: a failed load opens it, and closing it afterwards would
  // hide it again.
  if (listLevel) listLevel->OnClose();
  HideMainMenu();
  game->LoadLevel(id);
  if (!game->currentLevel) return;  // the list was opened instead, with the loader's error line
  if (gamePlay) gamePlay->OnOpen();
  PlayMusic(&SoundManager::listMusicGamePlay);
}

void UIController::OnClickSelectLevel() {
  vt::Ref<UIController> self(this);
  StartFadeScreen([self] {
    if (!self) return;
    self->HideMainMenu();
    if (self->listLevel) self->listLevel->OnOpen(false, true);
  });
  PlayMusic(&SoundManager::listMusicSelectLevel);
  if (crossAds) crossAds->HideCrossAds();
}

// ---- settings group ----

void UIController::OnSettingButtonClick() {
  if (isPlaySettingAnim) return;
  if (settingGroupShowing) {
    ZoomInSetting();
  } else {
    ZoomOutSetting();
  }
}

void UIController::RestartSettingPresets(const char* id) {
  for (const vt::Ref<vt::Transform>& button : listSettingButton) {
    if (vt::Transform* t = button.Get()) vt::RestartById(t->gameObject(), id);
  }
}

// "In" collapses the group and "Out" expands it. settingGroupShowing changes as the animation
// starts, so it tells the state being moved to; isPlaySettingAnim tells whether the move is still
// running.
void UIController::ZoomInSetting() {
  settingGroupShowing = false;
  isPlaySettingAnim = true;
  RestartSettingPresets("In");
  TaskUtil::Delay(*this, [this] { isPlaySettingAnim = false; }, kSettingAnimSeconds);
}

void UIController::ZoomOutSetting() {
  settingGroupShowing = true;
  isPlaySettingAnim = true;
  RestartSettingPresets("Out");
  TaskUtil::Delay(*this, [this] { isPlaySettingAnim = false; }, kSettingAnimSeconds);
}

// Plays no preset: the buttons go straight to scale 0, and both flags are cleared so that the next
// settings press is accepted and expands the group.
void UIController::ResetZoomSetting() {
  settingGroupShowing = false;
  isPlaySettingAnim = false;
  for (const vt::Ref<vt::Transform>& button : listSettingButton) {
    if (vt::Transform* t = button.Get()) t->SetLocalScale({0.0f, 0.0f, 0.0f});
  }
}

// ---- sound and music toggles ----

void UIController::OnMusicButtonClick() {
  SoundManager* sound = Sound();
  if (sound == nullptr) return;
  // The flag flips first, because UpdateMusicState reads it back to choose the icon.
  sound->SetMusicEnable(!sound->MusicEnable());  // also stores "MusicKey"
  UpdateMusicState();
  sound->UpdateSoundBG();
}

void UIController::OnSoundButtonClick() {
  SoundManager* sound = Sound();
  if (sound == nullptr) return;
  sound->SetSoundEnable(!sound->SoundEnable());  // also stores "SoundKey"
  UpdateSoundState();
}

void UIController::UpdateMusicState() {
  vt::Image* image = musicImage.Get();
  if (image == nullptr) return;
  // Without a sound manager the icon follows the stored setting; UpdateSoundState does the same.
  const bool on = Sound() != nullptr ? Sound()->MusicEnable() : SectionSettings::MusicEnable();
  image->sprite = on ? musicEnableSprite : musicDisableSprite;
}

void UIController::UpdateSoundState() {
  vt::Image* image = soundImage.Get();
  if (image == nullptr) return;
  const bool on = Sound() != nullptr ? Sound()->SoundEnable() : SectionSettings::SoundEnable();
  image->sprite = on ? soundEnableSprite : soundDisableSprite;
}

// ---- accessibility toggles ----

void UIController::OnTapToDrawButtonClick() {
  SectionSettings::SetTapToDraw(!SectionSettings::TapToDraw());
  UpdateAccessibilityState();
}

void UIController::OnReducedMotionButtonClick() {
  SectionSettings::SetReducedMotion(!SectionSettings::ReducedMotion());
  UpdateAccessibilityState();
}

void UIController::OnLargeHitRadiusButtonClick() {
  SectionSettings::SetLargeHitRadius(!SectionSettings::LargeHitRadius());
  UpdateAccessibilityState();
}

void UIController::UpdateAccessibilityState() {
  // A toggle with no image is skipped, so a template can leave an icon out.
  auto show = [](const vt::Ref<vt::Image>& image, bool on, const vt::Sprite& enable, const vt::Sprite& disable) {
    if (vt::Image* i = image.Get()) i->sprite = on ? enable : disable;
  };
  show(tapToDrawImage, SectionSettings::TapToDraw(), tapToDrawEnableSprite, tapToDrawDisableSprite);
  show(reducedMotionImage, SectionSettings::ReducedMotion(), reducedMotionEnableSprite, reducedMotionDisableSprite);
  show(largeHitRadiusImage, SectionSettings::LargeHitRadius(), largeHitRadiusEnableSprite, largeHitRadiusDisableSprite);
}

// ---- dim panel ----

void UIController::FadeInPanel() {
  if (!panelPopup) return;
  panelPopup->gameObject().SetActive(true);
  StartRoutine(FadeIn(kPanelAlpha, panelPopup, SectionSettings::ReducedMotion() ? kReducedPanelSeconds : kPanelSeconds, nullptr));
}

void UIController::FadeInPanelForLoading() {
  if (!panelPopup) return;
  panelPopup->gameObject().SetActive(true);
  StartRoutine(FadeIn(kLoadingPanelAlpha, panelPopup, kLoadingPanelSeconds, nullptr));
}

void UIController::FadeOutPanel() {
  if (!panelPopup) return;
  vt::Ref<vt::Image> panel = panelPopup;
  StartRoutine(FadeOut(panel, SectionSettings::ReducedMotion() ? kReducedPanelSeconds : kPanelSeconds, [panel] {
    if (panel) panel->gameObject().SetActive(false);
  }));
}

// Advances one step per frame and starts from alpha 0, whatever alpha the image had; red, green
// and blue are kept. With target 190/255 (about 0.745) and time 0.2, the step at t = 0.1 shows
// about 0.373. The loop ends without drawing t = time, so the exact target is set after it.
vt::Routine UIController::FadeIn(float target, vt::Ref<vt::Image> image, float time, Callback callback) {
  if (!image) co_return;
  const vt::Color base = image->color;
  float t = 0.0f;
  while (t < time) {
    // The image may be destroyed while the routine waits, so the ref is tested again after each
    // frame.
    if (!image) co_return;
    image->color = {base.r, base.g, base.b, vt::Lerp(0.0f, target, t / time)};
    t += scene().time().deltaTime;
    co_await vt::NextFrame();
  }
  if (!image) co_return;
  image->color.a = target;
  if (callback) callback();
}

// Here t is a share of the whole fade, not seconds, so `time` must be above 0. At 60 frames per
// second and 0.2 seconds, t grows by about 0.083 a frame, and after six frames the alpha is half
// of a0.
vt::Routine UIController::FadeOut(vt::Ref<vt::Image> image, float time, Callback onComplete) {
  if (!image) co_return;
  const float a0 = image->color.a;
  float t = 0.0f;
  image->color.a = a0;
  co_await vt::NextFrame();
  while (true) {
    t += scene().time().deltaTime / time;
    // The end is tested before the alpha is written, so the fade stops just short of 0 and the
    // callback hides the panel. It runs even if the image has gone, so it must check its own ref,
    // as the one from FadeOutPanel does.
    if (t >= 1.0f) {
      if (onComplete) onComplete();
      co_return;
    }
    if (!image) co_return;
    image->color.a = vt::Lerp(a0, 0.0f, t);
    co_await vt::NextFrame();
  }
}

}  // namespace vantrel
