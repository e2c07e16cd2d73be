/*
 * Plays the click sound and chains two scale tweens, grow then return, whose last completion runs
 * the button's action. isAnimRun blocks further presses until then; with reduced motion the action
 * runs directly and the flag is never set.
 */
#include "screens/base_button.h"

#include "base/section_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/tween/tween_manager.h"
#include "sound/sound_manager.h"

namespace vantrel {

void BaseButton::ButtonClick() {
  if (isAnimRun) return;
  if (isSound) {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayAudioClip(sound->mainButton);
  }
  if (SectionSettings::ReducedMotion()) {
    // No grow-and-return: the action runs at once.
    completedAnimCallback.Invoke();
    return;
  }
  isAnimRun = true;
  const vt::Vec3 scale = transform().localScale();
  // 110 percent gives 1.1, so a scale of 1 grows to 1.1.
  const float k = percentScale / 100.0f;
  vt::TweenManager& tweens = scene().GetOrAddSystem<vt::TweenManager>();
  // The button may be destroyed during a tween, so the callbacks check this reference.
  vt::Ref<BaseButton> self = this;
  vt::TweenDef grow;
  grow.onComplete = [self, scale] {
    BaseButton* button = self.Get();
    if (button == nullptr) return;
    vt::TweenDef back;
    back.onComplete = [self] {
      BaseButton* b = self.Get();
      if (b == nullptr) return;
      // Cleared before the action, which may itself press the button again.
      b->isAnimRun = false;
      b->completedAnimCallback.Invoke();
    };
    button->scene().GetOrAddSystem<vt::TweenManager>().Scale(button->transform(), scale, kStepSeconds, back);
  };
  tweens.Scale(transform(), vt::Vec3{scale.x * k, scale.y * k, 0.0f}, kStepSeconds, grow);
}

}  // namespace vantrel
