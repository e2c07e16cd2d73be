// Template registration of the game-flow components: the game controller, Level and Pose.
#pragma once

namespace vt {
class TypeRegistry;
}

namespace vantrel {

void RegisterFlowTypes(vt::TypeRegistry& registry);

}  // namespace vantrel
