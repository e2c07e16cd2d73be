// Template registration of the pointer and camera helpers: InputManager, ScaleScreen and
// CameraMovement.
#pragma once

namespace vt {
class TypeRegistry;
}

namespace vantrel {

void RegisterPointerTypes(vt::TypeRegistry& registry);

}  // namespace vantrel
