// AudioSource: a component that plays clips through the scene's AudioSystem. Play runs its clip
// as the source's main voice (restarting it); PlayOneShot adds an overlapping voice that
// nothing but Stop cuts short. Volume, mute and loop changes reach playing voices within the
// frame. A source that is disabled or destroyed falls silent.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/core/component.h"

namespace vt {

class AudioSource : public Component {
 public:
  // Template fields.
  std::shared_ptr<AudioClip> clip;  // what Play plays; null plays nothing
  float volume = 1.0f;              // 0 .. 1
  bool loop = false;                // the main voice starts again at its end
  bool mute = false;                // voices go on silently
  bool playOnAwake = false;         // play the clip whenever the source is enabled

  // Starts `clip` from its beginning on the main voice (the previous main voice stops).
  void Play();
  // Plays `oneShot` once over whatever plays, at volume * volumeScale.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  // Stops every voice of this source, one-shots included.
  void Stop();
  // Holds and resumes every voice of this source.
  void Pause();
  void UnPause();

  // A voice of this source (main or one-shot) is sounding: started, not at its end, not paused.
  bool isPlaying() const;
  // Seconds into the main voice's clip; 0 when it does not play.
  float time() const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Shot {
    VoiceId id;
    float volumeScale;
  };
  AudioSystem* System() const;
  void Sync();                      // pushes volume, mute and loop to the voices
  void SetPaused(bool paused);
  float Effective(float scale) const { return mute ? 0.0f : volume * scale; }

  VoiceId main_ = 0;
  std::vector<Shot> shots_;
  bool paused_ = false;
  float syncedVolume_ = -1.0f;
  bool syncedMute_ = false;
  bool syncedLoop_ = false;
};

}  // namespace vt
