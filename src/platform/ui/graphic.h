// Graphic: the base of UI elements that draw (images, text labels). It has a colour, a tint that
// a button's colour transition sets, and can be a ray cast target. Its rectangle comes from the
// RectTransform on its object (one is added when it wakes without).
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/draw_context.h"
#include "platform/tween/color_target.h"

namespace vt {

class RectTransform;
struct Rect;

class Graphic : public Component, public ColorTarget {
 public:
  // Template fields.
  Color color = Color::White();
  bool raycastTarget = true;  // false: the pointer passes through it

  RectTransform* rectTransform() const;
  // Multiplies the colour when drawn (1 = unchanged); buttons set it for their states.
  Color tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }

  // The screen quad of a rectangle given in this object's local space.
  Quad ScreenQuad(const Rect& local) const;

  // Draws the graphic; `alpha` is the product of the canvas groups above it.
  virtual void DrawGraphic(DrawContext& ctx, float alpha) = 0;
  // Whether a screen point hits the graphic (its rectangle by default).
  virtual bool HitTest(Vec2 screenPoint) const;

  Color GetTweenColor() const override { return color; }
  void SetTweenColor(Color c) override { color = c; }

  // Adds a RectTransform when the object has none.
  void Awake() override;

 protected:
  // color x tint with the group alpha folded in.
  Color DrawColor(float alpha) const;

 private:
  Color tint_ = Color::White();
};

}  // namespace vt
