// Registers the level scripts (the components that give single levels rules of their own) with
// the template registry, with their fields named as the level templates write them. Fields a
// script cannot work without are required: a template that leaves one out is refused at load.
#pragma once

namespace vt {
class TypeRegistry;
}

namespace vantrel {

void RegisterLevelScriptTypes(vt::TypeRegistry& registry);

}  // namespace vantrel
