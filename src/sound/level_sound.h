// LevelSound: plays a level's own win or lose sound on an audio source inside the level, so the
// sound goes with the level when it is destroyed. Gated by the sound manager's effects switch.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "sound/sound_clip.h"

namespace vantrel {

class LevelSound : public vt::Component {
 public:
  // The source on this component's own object, found on the first frame.
  vt::Ref<vt::AudioSource> audioSource;

  // Puts `clip` on the level's source and plays it (replacing what it played), when effects
  // are on and the clip is set.
  void PlayWinSound(const SoundClip& clip);
  void PlayLoseSound(const SoundClip& clip);

  void Start() override;

 private:
  void PlayOnOwnSource(const SoundClip& clip);
};

}  // namespace vantrel
