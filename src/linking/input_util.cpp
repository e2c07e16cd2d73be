/*
 * Tells whether the pointer is over the interface by raycasting through the scene's event system.
 * CheckTouchUI casts from the mouse position, while the other queries cast from the single touch.
 */
#include "linking/input_util.h"

#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"

namespace vantrel {

bool InputUtil::CheckTouchUI(vt::Scene& scene) {
  const vt::Vec2 position = scene.GetOrAddSystem<vt::Input>().mousePosition();
  return !vt::EventSystem::Of(scene).RaycastAll(position).empty();
}

bool InputUtil::IsPointerOverUIElement(vt::Scene& scene) {
  return IsPointerOverUIElement(scene, GetEventSystemRaycastResults(scene));
}

// Taking the hits as a parameter lets a caller reuse one raycast.
bool InputUtil::IsPointerOverUIElement(vt::Scene& scene, const std::vector<vt::RaycastResult>& hits) {
  const int dontDraw = scene.NameToLayer(kDontDrawLayer);
  if (dontDraw < 0) return false;  // no object was ever put on that layer
  // The whole list is searched, so an element on the layer counts even when another covers it.
  for (const vt::RaycastResult& hit : hits) {
    if (hit.layer == dontDraw) return true;
  }
  return false;
}

std::vector<vt::RaycastResult> InputUtil::GetEventSystemRaycastResults(vt::Scene& scene) {
  const vt::Input& input = scene.GetOrAddSystem<vt::Input>();
  vt::Vec2 position{};
  if (input.touchCount() == 1) position = input.GetTouch(0).position;
  return vt::EventSystem::Of(scene).RaycastAll(position);
}

}  // namespace vantrel
