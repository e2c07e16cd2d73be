// Template registration of the sound subsystem: SoundManager and LevelSound. Their clip fields
// and AudioSource use the engine's audio registration (vt::RegisterAudioTypes), which must be
// in the same registry.
#pragma once

namespace vt {
class TypeRegistry;
}

namespace vantrel {

void RegisterSoundTypes(vt::TypeRegistry& registry);

}  // namespace vantrel
