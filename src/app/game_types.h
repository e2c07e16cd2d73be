// Registers every component type of the game with the template registry, with its fields
// named as the templates write them.
#pragma once

namespace vt {
class TypeRegistry;
}

namespace vantrel {

void RegisterGameTypes(vt::TypeRegistry& registry);

}  // namespace vantrel
