// Pointer events of the UI: what the app feeds in (PointerEvent), what a ray cast finds
// (RaycastResult), what handlers receive (PointerEventData), and the handler interfaces a
// component implements to receive presses, clicks and drags. Screen positions are pixels with the
// origin at the bottom-left and y up.
//
// Delivery (EventSystem): a press goes to the nearest object, from the top-most hit upwards,
// with a down handler (else a click handler), and the nearest drag handler is told a drag may
// start. Moving more than the drag threshold while held starts the drag; when the drag target
// is not the pressed object, the press is cancelled (pointer up, no click). A release sends
// pointer up to the pressed object, a click when the release hits the same click handler, and
// ends a drag in progress.
#pragma once

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vt {

// One pointer sample: position and what the button did since the last sample.
struct PointerEvent {
  Vec2 position;          // screen pixels, origin bottom-left, y up
  bool pressed = false;   // went down with this sample
  bool released = false;  // went up with this sample
  bool held = false;      // is down after this sample (true with pressed)
};

struct RaycastResult {
  GameObject* gameObject = nullptr;  // the element hit (valid until the tree changes)
  int layer = 0;                     // its object's layer
  int depth = 0;                     // draw index within its canvas; higher is drawn later
  int sortingOrder = 0;              // its canvas's sorting order
  Vec2 screenPosition;
};

struct PointerEventData {
  Vec2 position;
  Vec2 delta;  // movement since the previous sample
  Vec2 pressPosition;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerPress;     // receives up and click
  Ref<GameObject> rawPointerPress;  // the object actually hit at the press
  Ref<GameObject> pointerDrag;      // receives the drag events
  bool dragging = false;
  bool eligibleForClick = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace vt
