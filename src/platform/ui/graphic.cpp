/*
 * Supplies what drawable elements share: a RectTransform on waking, local rectangles mapped to
 * screen quads, hit testing and the final colour.
 */
#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace vt {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::Awake() {
  if (GetComponent<RectTransform>() == nullptr) gameObject().AddComponent<RectTransform>();
}

Quad Graphic::ScreenQuad(const Rect& r) const {
  const Transform& t = transform();
  // Corners run top-left, top-right, bottom-right, bottom-left, unlike
  // RectTransform::WorldCorners, which starts at the bottom-left and goes up.
  return {t.TransformPoint({r.x, r.y + r.height, 0.0f}).xy(),
          t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f}).xy(),
          t.TransformPoint({r.x + r.width, r.y, 0.0f}).xy(), t.TransformPoint({r.x, r.y, 0.0f}).xy()};
}

bool Graphic::HitTest(Vec2 screenPoint) const {
  const RectTransform* rt = rectTransform();
  return rt != nullptr && rt->ContainsScreenPoint(screenPoint);
}

Color Graphic::DrawColor(float alpha) const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * alpha};
}

}  // namespace vt
