// Registers every engine component type that templates may use (physics, rendering, UI,
// animation, audio, tweens) with a template registry.
#pragma once

namespace vt {
class TypeRegistry;
void RegisterEngineTypes(TypeRegistry& registry);
}  // namespace vt
