#include "platform/engine_types.h"

#include "platform/content/core_types.h"
#include "platform/physics2d/physics2d_types.h"

namespace vt {

void RegisterEngineTypes(TypeRegistry& registry) {
  RegisterCoreTypes(registry);
  RegisterPhysics2DTypes(registry);
}

}  // namespace vt
