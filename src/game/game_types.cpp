#include "game/game_types.h"

#include "platform/content/type_registry.h"

namespace vantrel {

void RegisterGameTypes(vt::TypeRegistry& registry) {
  (void)registry;  // the game's components register here as they are written
}

}  // namespace vantrel
