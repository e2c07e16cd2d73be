// Registers the 2D physics components with the template registry, fields named as in code.
#pragma once

namespace vt {
class TypeRegistry;
void RegisterPhysics2DTypes(TypeRegistry& registry);
}  // namespace vt
