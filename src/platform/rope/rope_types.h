// Registers the rope components (Rope, RopeRenderer) with the template registry, fields named
// as in code.
#pragma once

namespace vt {
class TypeRegistry;
void RegisterRopeTypes(TypeRegistry& registry);
}  // namespace vt
