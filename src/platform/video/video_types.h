// Template registration of the video player.
#pragma once

namespace vt {

class TypeRegistry;

void RegisterVideoTypes(TypeRegistry& registry);

}  // namespace vt
