// InputManager: turns the single pointer into press, hold, release and swipe events that a level
// template wires to its own objects, and finds what the pointer touches. A swipe is a movement
// of more than swipeThreshold pixels along an axis between two consecutive held frames, within
// timeThreshold seconds of the press.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/ui/ui_event.h"

namespace vantrel {

class InputManager : public vt::Component {
 public:
  // World z of the points MousePosToWorld gives.
  static constexpr float kWorldZ = 80.0f;

  // ---- template fields ----
  float swipeThreshold = 10.0f;  // screen pixels along one axis between two held frames, > 0
  float timeThreshold = 0.3f;    // seconds after the press during which swipes are reported
  vt::UIEvent OnSwipeLeft;
  vt::UIEvent OnSwipeRight;
  vt::UIEvent OnSwipeUp;
  vt::UIEvent OnSwipeDown;
  vt::UIEvent OnMouseDown;   // the frame the pointer is pressed
  vt::UIEvent OnMouseEnter;  // every held frame after the press frame
  vt::UIEvent OnMouseUp;     // the frame the pointer is released

  // The pointer's world position (main camera) with z = kWorldZ; the origin without a camera.
  vt::Vec3 MousePosToWorld() const;
  // The first T on a 2D collider at the press position (`runtime` false) or at the latest held
  // position (`runtime` true), or null.
  template <typename T> T* GetTouchObject(bool runtime) const;
  template <typename T> T* GetTouchObject(vt::Vec3 worldPos) const;

  // ---- lifecycle ----
  void Update() override;

 private:
  // Pointer position in world space at screen depth 0 (main camera).
  vt::Vec3 PointerWorld() const;
  void SwipeTest();
  // Seconds on the frame loop's unscaled clock: a paused game does not stretch the swipe window.
  double Now() const;

  vt::Vec3 fingerDown{};       // latest pointer position (screen)
  double fingerDownTime = 0.0; // clock of the press
  vt::Vec2 fingerUp{};         // reference position of the next swipe test (screen)
  double fingerUpTime = 0.0;   // clock of the latest held frame
  vt::Vec3 initialWorldFingerDown{};
  vt::Vec3 runtimeWorldFingerDown{};
};

template <typename T> T* InputManager::GetTouchObject(bool runtime) const {
  return GetTouchObject<T>(runtime ? runtimeWorldFingerDown : initialWorldFingerDown);
}

template <typename T> T* InputManager::GetTouchObject(vt::Vec3 worldPos) const {
  for (vt::Collider2D* c : vt::Physics2DWorld::Of(scene()).OverlapPoint(worldPos.xy())) {
    if (T* t = c->gameObject().GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace vantrel
