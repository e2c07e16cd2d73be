// Button: a UI element that runs its onClick handlers when clicked (pressed and released on it
// without dragging away). It responds only while it is interactable and every canvas group above
// it (up to one that ignores its parents) is interactable; an inactive object is never hit.
// With the colour-tint transition it tints its target graphic for the normal, pressed and
// disabled states.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_event.h"

namespace vt {

enum class ButtonTransition { None, ColorTint };

struct ColorBlock {
  Color normalColor = Color::White();
  Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
};

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  // Template fields.
  bool interactable = true;
  UIEvent onClick;  // the press handlers
  ButtonTransition transition = ButtonTransition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // empty: the graphic on this object

  // interactable, and allowed by every canvas group above.
  bool IsInteractable() const;
  // Runs onClick when active and interactable (what a click does).
  void Press();
  bool isPressed() const { return pressed_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerClick(PointerEventData& data) override;

  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  Graphic* Target() const;
  void ApplyTint();
  bool pressed_ = false;
};

}  // namespace vt
