// SpriteRenderer: draws a sprite in the world, centred on its pivot at the object's position,
// turned and scaled with the object, tinted by `color` (alpha included) and the material colour.
#pragma once

#include <array>

#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/tween/color_target.h"

namespace vt {

class SpriteRenderer : public Renderer, public ColorTarget {
 public:
  // Template fields.
  Sprite sprite;                 // empty draws nothing
  Color color = Color::White();  // tint and alpha
  bool flipX = false;            // mirror the picture left-right (the object is not mirrored)
  bool flipY = false;
  Vec2 size{0.0f, 0.0f};  // world units before the object's scale; zero: the sprite's own

  // Size it is drawn at before the object's scale, world units.
  Vec2 DrawSize() const;
  // World corners: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> WorldCorners() const;

  Color GetTweenColor() const override { return color; }
  void SetTweenColor(Color c) override { color = c; }

  void Render(DrawContext& ctx, const CameraView& view) override;
  bool HidesScreen(DrawContext& ctx, const CameraView& view) override;
};

}  // namespace vt
