// InputUtil: whether the single pointer is over the user interface, so that a press on a button
// never starts a rope. Stateless; every call asks the scene's event system afresh.
#pragma once

#include <vector>

#include "platform/ui/pointer_event.h"

namespace vt {
class Scene;
}

namespace vantrel {

class InputUtil {
 public:
  // Name of the layer whose UI elements IsPointerOverUIElement looks for.
  static constexpr const char* kDontDrawLayer = "DontDraw";

  // Any UI element (any layer) under the pointer's screen position.
  static bool CheckTouchUI(vt::Scene& scene);
  // A UI element on the "DontDraw" layer under the single touch (the screen origin unless
  // exactly one touch is down).
  static bool IsPointerOverUIElement(vt::Scene& scene);
  static bool IsPointerOverUIElement(vt::Scene& scene, const std::vector<vt::RaycastResult>& hits);
  // Every UI element under the single touch (the screen origin unless exactly one touch is
  // down), top-most first.
  static std::vector<vt::RaycastResult> GetEventSystemRaycastResults(vt::Scene& scene);

  InputUtil() = delete;
};

}  // namespace vantrel
