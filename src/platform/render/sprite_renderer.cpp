/*
 * Places a sprite's rectangle in the world, projects it to the screen and passes the quad to the
 * DrawContext. DrawSize feeds WorldCorners, and both HidesScreen and Render build their quad from
 * those corners.
 */
#include "platform/render/sprite_renderer.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/detail/local_to_world.h"
#include "platform/render/draw_context.h"
#include "platform/render/render_system.h"

namespace vt {

Vec2 SpriteRenderer::DrawSize() const {
  // Both sides must be positive for the override to count: (2, 0) falls back to the sprite's own
  // size.
  if (size.x > 0.0f && size.y > 0.0f) return size;
  if (!sprite.IsValid()) return {};
  return RenderSystem::Of(scene()).sprites().WorldSize(sprite);
}

std::array<Vec3, 4> SpriteRenderer::WorldCorners() const {
  const Vec2 s = DrawSize();
  // The pivot lands on the local origin: width 2 with pivot.x 0.25 spans -0.5 to 1.5.
  const float x0 = -sprite.pivot.x * s.x, x1 = x0 + s.x;
  const float y0 = -sprite.pivot.y * s.y, y1 = y0 + s.y;
  const detail::LocalToWorld m = detail::LocalToWorld::Of(transform());
  return {m.Apply({x0, y0, 0.0f}), m.Apply({x0, y1, 0.0f}), m.Apply({x1, y1, 0.0f}), m.Apply({x1, y0, 0.0f})};
}

bool SpriteRenderer::HidesScreen(DrawContext& ctx, const CameraView& view) {
  if (!sprite.IsValid() || color.a < 1.0f) return false;
  const Material& m = EffectiveMaterial();
  if (m.kind() == ShaderKind::UnlitColor) return false;
  const std::array<Vec3, 4> w = WorldCorners();
  // WorldCorners starts at the bottom-left, while Quad starts at the top-left, hence the order 1,
  // 2, 3, 0.
  const Quad q{view.ToScreen(w[1]), view.ToScreen(w[2]), view.ToScreen(w[3]), view.ToScreen(w[0])};
  // Cheap refusals first: most sprites are far smaller than the screen.
  if (std::min(q.topLeft.x, q.bottomLeft.x) > 0.5f || std::max(q.topRight.x, q.bottomRight.x) < view.screenSize.x - 0.5f) {
    return false;
  }
  // SpriteHidesScreen is given no flip, so a mirrored sprite is never reported as covering the
  // screen.
  if (flipX || flipY) return false;
  return ctx.SpriteHidesScreen(sprite, q, detail::Multiply(color, m.color));
}

void SpriteRenderer::Render(DrawContext& ctx, const CameraView& view) {
  if (!sprite.IsValid() || color.a <= 0.0f) return;
  const std::array<Vec3, 4> w = WorldCorners();
  Quad q{view.ToScreen(w[1]), view.ToScreen(w[2]), view.ToScreen(w[3]), view.ToScreen(w[0])};
  const float minX = std::min({q.topLeft.x, q.topRight.x, q.bottomRight.x, q.bottomLeft.x});
  const float maxX = std::max({q.topLeft.x, q.topRight.x, q.bottomRight.x, q.bottomLeft.x});
  const float minY = std::min({q.topLeft.y, q.topRight.y, q.bottomRight.y, q.bottomLeft.y});
  const float maxY = std::max({q.topLeft.y, q.topRight.y, q.bottomRight.y, q.bottomLeft.y});
  // The bounds take in all four corners because a turned sprite can have any of them outermost;
  // one just touching the screen edge is still drawn.
  if (maxX < 0.0f || maxY < 0.0f || minX > view.screenSize.x || minY > view.screenSize.y) return;
  const Material& m = EffectiveMaterial();
  Color c = detail::Multiply(color, m.color);
  // Swapping the texture ends mirrors the picture while the quad stays put.
  Vec2 uvMin{flipX ? 1.0f : 0.0f, flipY ? 1.0f : 0.0f};
  Vec2 uvMax{flipX ? 0.0f : 1.0f, flipY ? 0.0f : 1.0f};
  if (m.kind() == ShaderKind::UnlitColor) {
    ctx.FillQuad(q, m.color);
    return;
  }
  ctx.DrawSprite(sprite, q, c, uvMin, uvMax);
}

}  // namespace vt
