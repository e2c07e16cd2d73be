/*
 * Polls the pointer on every Update and turns its state into events, storing screen and world
 * positions along the way. A press records the start position and time. Each held frame then
 * refreshes the current position and clock before SwipeTest compares that position with the
 * previous reference.
 */
#include "linking/input_manager.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace vantrel {

vt::Vec3 InputManager::MousePosToWorld() const {
  const vt::Vec3 p = PointerWorld();
  return {p.x, p.y, kWorldZ};
}

vt::Vec3 InputManager::PointerWorld() const {
  const vt::Vec2 screen = scene().GetOrAddSystem<vt::Input>().mousePosition();
  const vt::Camera* camera = vt::Camera::Main(scene());
  if (camera == nullptr) return {};
  return camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
}

double InputManager::Now() const { return scene().time().unscaledTime; }

void InputManager::Update() {
  const vt::Input& input = scene().GetOrAddSystem<vt::Input>();
  const vt::Vec2 screen = input.mousePosition();
  if (input.GetMouseButtonDown(0)) {
    // The press is stored before its event is raised, so a handler calling GetTouchObject(false)
    // sees this press.
    initialWorldFingerDown = PointerWorld();
    fingerDown = {screen.x, screen.y, 0.0f};
    fingerUp = screen;
    fingerDownTime = Now();
    OnMouseDown.Invoke();
  } else if (input.GetMouseButton(0)) {
    runtimeWorldFingerDown = PointerWorld();
    fingerDown = {screen.x, screen.y, 0.0f};
    fingerUpTime = Now();
    OnMouseEnter.Invoke();
    SwipeTest();
  } else if (input.GetMouseButtonUp(0)) {
    OnMouseUp.Invoke();
  }
}

void InputManager::SwipeTest() {
  if (fingerUpTime - fingerDownTime > timeThreshold) return;
  const float dx = fingerDown.x - fingerUp.x;
  if (std::fabs(dx) > swipeThreshold) {
    if (dx > 0.0f) {
      OnSwipeRight.Invoke();
    } else {
      OnSwipeLeft.Invoke();
    }
  }
  const float dy = fingerDown.y - fingerUp.y;
  if (std::fabs(dy) > swipeThreshold) {
    if (dy > 0.0f) {
      OnSwipeUp.Invoke();
    } else {
      OnSwipeDown.Invoke();
    }
  }
  // Distance is not summed over frames: at the default threshold of 10, a 12 pixel step fires and
  // a following 6 pixel step does not.
  fingerUp = {fingerDown.x, fingerDown.y};
}

}  // namespace vantrel
