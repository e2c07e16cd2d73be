// Template registration of the level list, its cells, the press-animated button and the rating
// popup.
#pragma once

namespace vt {
class TypeRegistry;
}

namespace vantrel {

void RegisterListTypes(vt::TypeRegistry& registry);

}  // namespace vantrel
