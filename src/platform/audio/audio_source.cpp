/*
 * Keeps the voice ids one component has started and passes its settings on to the AudioSystem,
 * which does the playing. Play and PlayOneShot create the system if needed; the other methods only
 * look it up and treat its absence as silence. LateUpdate runs Sync, which forgets finished voices
 * and then forwards changed volume, mute or loop values.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace vt {

AudioSystem* AudioSource::System() const { return &scene().GetOrAddSystem<AudioSystem>(); }

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on '" + gameObject().name() + "' is disabled or inactive; Play ignored");
    return;
  }
  AudioSystem* audio = System();
  // Without this the old main voice would play on with no id left here to stop it.
  if (main_ != 0) audio->StopVoice(main_);
  main_ = audio->StartVoice(clip, Effective(1.0f), loop);
  // The paused state belongs to the source, so a clip started while it is paused waits at its
  // beginning until UnPause or Stop.
  if (paused_ && main_ != 0) audio->SetVoicePaused(main_, true);
  syncedVolume_ = volume;
  syncedMute_ = mute;
  syncedLoop_ = loop;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on '" + gameObject().name() + "' is disabled or inactive; PlayOneShot ignored");
    return;
  }
  AudioSystem* audio = System();
  VoiceId id = audio->StartVoice(oneShot, Effective(volumeScale), false);
  if (id == 0) return;
  if (paused_) audio->SetVoicePaused(id, true);
  // The scale is kept with the id so that Sync can recompute the shot's volume later: a source
  // volume of 0.5 and a scale of 0.5 give 0.25.
  shots_.push_back({id, volumeScale});
}

void AudioSource::Stop() {
  // No system yet means nothing ever played: never open the device just to stop.
  if (AudioSystem* audio = scene().GetSystem<AudioSystem>()) {
    if (main_ != 0) audio->StopVoice(main_);
    for (const Shot& s : shots_) audio->StopVoice(s.id);
  }
  main_ = 0;
  shots_.clear();
  // Stopping also lifts a pause, and since OnDisable calls Stop, a source that is enabled again
  // does not start out held.
  paused_ = false;
}

void AudioSource::Pause() { SetPaused(true); }

void AudioSource::UnPause() { SetPaused(false); }

void AudioSource::SetPaused(bool paused) {
  paused_ = paused;
  AudioSystem* audio = scene().GetSystem<AudioSystem>();
  if (audio == nullptr) return;
  if (main_ != 0) audio->SetVoicePaused(main_, paused);
  for (const Shot& s : shots_) audio->SetVoicePaused(s.id, paused);
}

bool AudioSource::isPlaying() const {
  // Paused voices still count as alive in the system, so the pause has to be ruled out first.
  if (paused_) return false;
  const AudioSystem* audio = scene().GetSystem<AudioSystem>();
  if (audio == nullptr) return false;
  if (audio->IsVoiceAlive(main_)) return true;
  return std::any_of(shots_.begin(), shots_.end(), [&](const Shot& s) { return audio->IsVoiceAlive(s.id); });
}

float AudioSource::time() const {
  const AudioSystem* audio = scene().GetSystem<AudioSystem>();
  return audio != nullptr ? static_cast<float>(audio->VoiceTime(main_)) : 0.0f;
}

void AudioSource::Sync() {
  AudioSystem* audio = scene().GetSystem<AudioSystem>();
  if (audio == nullptr) return;
  // Ended voices are dropped before the unchanged-settings return below, so the shot list shrinks
  // even when no setting changes.
  if (main_ != 0 && !audio->IsVoiceAlive(main_)) main_ = 0;
  shots_.erase(std::remove_if(shots_.begin(), shots_.end(), [&](const Shot& s) { return !audio->IsVoiceAlive(s.id); }),
               shots_.end());
  if (volume == syncedVolume_ && mute == syncedMute_ && loop == syncedLoop_) return;
  syncedVolume_ = volume;
  syncedMute_ = mute;
  syncedLoop_ = loop;
  if (main_ != 0) {
    audio->SetVoiceVolume(main_, Effective(1.0f));
    audio->SetVoiceLoop(main_, loop);
  }
  for (const Shot& s : shots_) audio->SetVoiceVolume(s.id, Effective(s.volumeScale));
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip != nullptr) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() { Sync(); }

}  // namespace vt
