// Template registration of the hint and tutorial components.
#pragma once

namespace vt {
class TypeRegistry;
}

namespace vantrel {

void RegisterHintsTypes(vt::TypeRegistry& registry);

}  // namespace vantrel
