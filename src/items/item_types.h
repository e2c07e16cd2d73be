// Registers the puzzle items, traps, zone reactors and scripted movers with the template
// registry, with their fields named as the level templates write them.
#pragma once

namespace vt {
class TypeRegistry;
}

namespace vantrel {

void RegisterItemTypes(vt::TypeRegistry& registry);

}  // namespace vantrel
