#include "services/services_types.h"

#include "platform/content/type_registry.h"
#include "services/bridge.h"

namespace vantrel {

void RegisterServicesTypes(vt::TypeRegistry& registry) {
  // Its queues are made with it; nothing of it is template data.
  registry.Register<Bridge>("Bridge");
}

}  // namespace vantrel
