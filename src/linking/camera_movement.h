// CameraMovement: a desktop viewing aid on the main camera: the mouse wheel zooms and the held
// middle button pans, both smoothed over frames. Without a mouse it does nothing.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vantrel {

class CameraMovement : public vt::Component {
 public:
  // ---- template fields ----
  float zommingSpeed = 0.2f;       // fraction of the remaining size difference closed per frame, 0..1
  float zommingDelta = 2.0f;       // orthographic size change per unit of the scroll-wheel axis
  bool allowNegativeSize = false;  // let the target size go below 0
  float panningSpeed = 0.5f;       // fraction of the pan applied per frame (clamped to 0..1)

  // ---- lifecycle ----
  // The target size starts at the main camera's size.
  void Awake() override;
  // Zoom, then pan.
  void Update() override;

 private:
  void Zoom();
  void Pan();

  float currentZoom = 0.0f;  // target orthographic size
  vt::Vec3 panPosition{};    // world point grabbed when panning began
  bool isPanning = false;    // the middle button is held
};

}  // namespace vantrel
