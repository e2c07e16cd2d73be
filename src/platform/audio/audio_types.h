// Registers the audio source component and the clip field type (a clip by name, decoded by the
// scene's AudioSystem) with the template registry, fields named as in code.
#pragma once

namespace vt {
class TypeRegistry;
void RegisterAudioTypes(TypeRegistry& registry);
}  // namespace vt
