// Registers the preset tween component and its enums with the template registry, fields named
// as in code.
#pragma once

namespace vt {
class TypeRegistry;
void RegisterTweenTypes(TypeRegistry& registry);
}  // namespace vt
