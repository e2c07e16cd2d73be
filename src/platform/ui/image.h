// Image: a UI element showing a sprite stretched over its rectangle (or kept in proportion), or
// a plain colour rectangle when it has no sprite.
#pragma once

#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace vt {

class Image : public Graphic {
 public:
  // Template fields.
  Sprite sprite;                // empty: a rectangle of `color`
  bool preserveAspect = false;  // fit the sprite inside the rectangle without stretching it

  // Sizes the rectangle to the sprite's own size (canvas units at 100 pixels per unit) and
  // collapses the anchors to a point, so the size is exactly that.
  void SetNativeSize();

  void DrawGraphic(DrawContext& ctx, float alpha) override;
};

}  // namespace vt
