// Canvas: the root of a UI tree drawn over the world. A root canvas covers the screen: the UI
// places it at the middle of the screen, scaled by its CanvasScaler (or scaleFactor without one),
// and sizes its RectTransform to the screen in canvas units. Canvases are drawn after the world,
// those in camera mode first, then the overlays, each group in sortingOrder (higher on top);
// the elements of one canvas are drawn in tree order, parents before children.
// A canvas below another canvas is simply part of that canvas's tree.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"

namespace vt {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
 public:
  // Template fields.
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;      // among canvases of the same mode; higher is on top
  Ref<Camera> worldCamera;   // camera mode: the camera it belongs to (informational)
  float scaleFactor = 1.0f;  // used when there is no CanvasScaler (> 0)
  float referencePixelsPerUnit = 100.0f;

  // The scale the UI applied at its last layout (screen pixels per canvas unit).
  float appliedScale() const { return appliedScale_; }
  // True when no ancestor carries a canvas.
  bool isRootCanvas() const;

  // Registration with the scene's UISystem; subclasses that override these call them.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UISystem;
  float appliedScale_ = 1.0f;
  uint64_t serial_ = 0;
};

}  // namespace vt
