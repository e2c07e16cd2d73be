// Registers the 3D physics components (body, colliders, joints) with the template registry,
// fields named as in code.
#pragma once

namespace vt {
class TypeRegistry;
void RegisterPhysics3DTypes(TypeRegistry& registry);
}  // namespace vt
