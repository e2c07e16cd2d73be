/*
 * Gives the registry names for three engine types, with no fields, then passes it on to the
 * template asset registration.
 */
#include "platform/content/core_types.h"

#include "platform/content/template_asset.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace vt {

void RegisterCoreTypes(TypeRegistry& registry) {
  registry.NameType<GameObject>("GameObject");
  registry.NameType<Component>("Component");
  registry.NameType<Transform>("Transform");
  RegisterTemplateAssetType(registry);
}

}  // namespace vt
