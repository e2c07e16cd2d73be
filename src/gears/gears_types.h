// Registers the gear components with the template registry, with their fields named as the
// level templates write them.
#pragma once

namespace vt {
class TypeRegistry;
}

namespace vantrel {

void RegisterGearsTypes(vt::TypeRegistry& registry);

}  // namespace vantrel
