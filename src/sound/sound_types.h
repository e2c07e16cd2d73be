// Template registration of the sound subsystem: the clip field type (a clip name read through
// the scene's AudioSystem), the engine's AudioSource, SoundManager and LevelSound.
#pragma once

namespace vt {
class TypeRegistry;
}

namespace vantrel {

void RegisterSoundTypes(vt::TypeRegistry& registry);

}  // namespace vantrel
