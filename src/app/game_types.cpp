/*
 * Passes one registry through ten subsystem registration functions, from sound to services, so
 * that a single call to RegisterGameTypes covers them together. The registry belongs to the
 * caller, and a further subsystem joins the set by adding its own call here.
 */
#include "app/game_types.h"

#include "game/flow_types.h"
#include "gears/gears_types.h"
#include "hints/hints_types.h"
#include "items/item_types.h"
#include "levels/level_script_types.h"
#include "platform/content/type_registry.h"
#include "linking/pointer_types.h"
#include "linking/rope_types.h"
#include "screens/screens_types.h"
#include "services/services_types.h"
#include "sound/sound_types.h"

namespace vantrel {

void RegisterGameTypes(vt::TypeRegistry& registry) {
  // Each subsystem registers its components here as they are written.
  RegisterSoundTypes(registry);
  RegisterFlowTypes(registry);
  RegisterPointerTypes(registry);
  RegisterRopeTypes(registry);
  RegisterHintsTypes(registry);
  RegisterItemTypes(registry);
  RegisterGearsTypes(registry);
  RegisterLevelScriptTypes(registry);
  RegisterScreensTypes(registry);
  RegisterServicesTypes(registry);
}

}  // namespace vantrel
