/*
 * Each frame the wheel moves a target size that the camera eases towards, and the middle button
 * drags the world point it grabbed. Zoom runs before Pan, so the pan converts the pointer with the
 * size just set. Both look up the main camera anew and do nothing without one.
 */
#include "linking/camera_movement.h"

#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace vantrel {

namespace {

constexpr int kMiddleButton = static_cast<int>(vt::MouseButton::Middle);

vt::Vec3 PointerWorld(const vt::Camera& camera, const vt::Input& input) {
  const vt::Vec2 screen = input.mousePosition();
  return camera.ScreenToWorldPoint({screen.x, screen.y, 0.0f});
}

}  // namespace

void CameraMovement::Awake() {
  if (const vt::Camera* camera = vt::Camera::Main(scene())) currentZoom = camera->orthographicSize;
}

void CameraMovement::Update() {
  Zoom();
  Pan();
}

void CameraMovement::Zoom() {
  vt::Camera* camera = vt::Camera::Main(scene());
  if (camera == nullptr) return;
  const vt::Input& input = scene().GetOrAddSystem<vt::Input>();
  currentZoom -= input.scrollWheelAxis() * zommingDelta;
  if (currentZoom < 0.0f && !allowNegativeSize) currentZoom = 0.0f;
  // With size 5, one wheel unit and the defaults, the target is 3 and the size goes 5, 4.6, 4.28,
  // closing a fifth of the gap each frame.
  camera->orthographicSize = vt::Lerp(camera->orthographicSize, currentZoom, zommingSpeed);
}

void CameraMovement::Pan() {
  vt::Camera* camera = vt::Camera::Main(scene());
  if (camera == nullptr) return;
  const vt::Input& input = scene().GetOrAddSystem<vt::Input>();
  if (input.GetMouseButtonDown(kMiddleButton)) {
    // Stays fixed for the whole drag; on this first frame the pointer is still over it, so the
    // camera does not move.
    panPosition = PointerWorld(*camera, input);
    isPanning = true;
  } else if (input.GetMouseButtonUp(kMiddleButton)) {
    isPanning = false;
    return;
  } else if (!isPanning) {
    return;
  }
  vt::Transform& t = camera->transform();
  const vt::Vec3 p = t.position();
  const vt::Vec3 w = PointerWorld(*camera, input);
  // Moves the camera by the gap between the grabbed point and the one now under the pointer.
  // Grabbed at x 4 with the pointer over 3, the target is 1 to the right; at speed 0.5 the camera
  // moves 0.5 and the next gap is 0.5.
  const vt::Vec3 target{p.x + (panPosition.x - w.x), p.y + (panPosition.y - w.y), p.z};
  t.SetPosition(p + (target - p) * vt::Clamp01(panningSpeed));
}

}  // namespace vantrel
