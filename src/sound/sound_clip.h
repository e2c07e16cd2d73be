// SoundClip: how the game holds a sound: a shared handle to a clip decoded by the scene's
// AudioSystem. Empty means "no sound here" and plays nothing. Templates write a clip by name
// ("Audio/click" or "click", see sound_types.h).
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace vantrel {

using SoundClip = std::shared_ptr<vt::AudioClip>;
// A playlist or a set of alternatives, one of which is picked at random.
using SoundClipList = std::vector<SoundClip>;

}  // namespace vantrel
