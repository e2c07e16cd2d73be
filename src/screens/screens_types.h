// Template registration of the screen components: the UI controller, the in-game bar, the win
// and lose popups and the level list.
#pragma once

namespace vt {
class TypeRegistry;
}

namespace vantrel {

void RegisterScreensTypes(vt::TypeRegistry& registry);

}  // namespace vantrel
