// Template registration of the service components.
#pragma once

namespace vt {
class TypeRegistry;
}

namespace vantrel {

void RegisterServicesTypes(vt::TypeRegistry& registry);

}  // namespace vantrel
