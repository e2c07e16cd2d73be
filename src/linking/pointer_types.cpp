/*
 * Tells the type registry which component types exist under which names, and which of their
 * members are exposed as fields, by pairing strings with member pointers.
 */
#include "linking/pointer_types.h"

#include "platform/content/type_registry.h"
#include "platform/ui/ui_event.h"
#include "linking/camera_movement.h"
#include "linking/input_manager.h"
#include "linking/scale_screen.h"

namespace vantrel {

void RegisterPointerTypes(vt::TypeRegistry& registry) {
  // The finger positions and clocks are left out because Update writes them at run time.
  registry.Register<InputManager>("InputManager")
      .Field("swipeThreshold", &InputManager::swipeThreshold)
      .Field("timeThreshold", &InputManager::timeThreshold)
      .Field("OnSwipeLeft", &InputManager::OnSwipeLeft)
      .Field("OnSwipeRight", &InputManager::OnSwipeRight)
      .Field("OnSwipeUp", &InputManager::OnSwipeUp)
      .Field("OnSwipeDown", &InputManager::OnSwipeDown)
      .Field("OnMouseDown", &InputManager::OnMouseDown)
      .Field("OnMouseEnter", &InputManager::OnMouseEnter)
      .Field("OnMouseUp", &InputManager::OnMouseUp);
  // The camera on its own object is found when it is created.
  registry.Register<ScaleScreen>("ScaleScreen");
  // Each string is a key of its own, so renaming a member in C++ leaves the key as it was.
  registry.Register<CameraMovement>("CameraMovement")
      .Field("zommingSpeed", &CameraMovement::zommingSpeed)
      .Field("zommingDelta", &CameraMovement::zommingDelta)
      .Field("allowNegativeSize", &CameraMovement::allowNegativeSize)
      .Field("panningSpeed", &CameraMovement::panningSpeed);
}

}  // namespace vantrel
