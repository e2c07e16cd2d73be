// Registers the skeletal animation and particle components, with the particle value types
// (ranges, bursts, shapes), with the template registry, fields named as in code.
#pragma once

namespace vt {
class TypeRegistry;
void RegisterAnimTypes(TypeRegistry& registry);
}  // namespace vt
