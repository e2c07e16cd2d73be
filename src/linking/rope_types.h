// Template registration of the rope linking components: LinkedPoint (with its type), Pair and
// RopeController.
#pragma once

namespace vt {
class TypeRegistry;
}

namespace vantrel {

void RegisterRopeTypes(vt::TypeRegistry& registry);

}  // namespace vantrel
