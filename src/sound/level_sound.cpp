#include "sound/level_sound.h"

#include "base/section_settings.h"
#include "platform/core/game_object.h"
#include "sound/sound_manager.h"

namespace vantrel {

namespace {

// The sound manager's switch; a level shown without the main scene (a level checked on its
// own) follows the saved setting instead.
bool EffectsOn() {
  if (SoundManager* manager = SoundManager::instance.Get()) return manager->SoundEnable();
  return SectionSettings::SoundEnable();
}

}  // namespace

void LevelSound::PlayWinSound(const SoundClip& clip) { PlayOnOwnSource(clip); }

void LevelSound::PlayLoseSound(const SoundClip& clip) { PlayOnOwnSource(clip); }

void LevelSound::Start() { audioSource = GetComponent<vt::AudioSource>(); }

void LevelSound::PlayOnOwnSource(const SoundClip& clip) {
  if (!EffectsOn() || clip == nullptr) return;
  // A level that ends before its first frame has not looked its source up yet.
  if (!audioSource) audioSource = GetComponent<vt::AudioSource>();
  vt::AudioSource* source = audioSource.Get();
  if (source == nullptr) return;
  source->clip = clip;
  source->Play();
}

}  // namespace vantrel
