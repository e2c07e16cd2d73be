// Template names of the engine core's own types. Object-level data (name, tag, layer, active,
// position, rotation, scale) is read by the loader itself and the built-in value kinds need no
// registration; this names GameObject, Component and Transform for references and messages.
#pragma once

#include "platform/content/type_registry.h"

namespace vt {

void RegisterCoreTypes(TypeRegistry& registry);

}  // namespace vt
