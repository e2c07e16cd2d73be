#include "game/game_types.h"

#include "platform/content/type_registry.h"
#include "sound/sound_types.h"

namespace vantrel {

void RegisterGameTypes(vt::TypeRegistry& registry) {
  // Each subsystem registers its components here as they are written.
  RegisterSoundTypes(registry);
}

}  // namespace vantrel
