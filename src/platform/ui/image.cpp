/*
 * Draws a sprite or a plain rectangle through the DrawContext, and can size the element to its
 * sprite. Both start from the element's RectTransform and do nothing without one.
 */
#include "platform/ui/image.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_library.h"
#include "platform/ui/rect_transform.h"

namespace vt {

namespace {
constexpr float kCanvasPixelsPerUnit = 100.0f;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (rt == nullptr || !sprite.IsValid()) return;
  const Vec2 native = RenderSystem::Of(scene()).sprites().NativeSize(sprite);
  if (native.x <= 0.0f || native.y <= 0.0f) return;
  const float ppu = sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : kCanvasPixelsPerUnit;
  // With equal anchors the span is zero, so sizeDelta alone is the size: a native width of 200 at
  // 50 pixels per unit becomes 400.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = native * (kCanvasPixelsPerUnit / ppu);
  rt->Sync();
}

void Image::DrawGraphic(DrawContext& ctx, float alpha) {
  const RectTransform* rt = rectTransform();
  if (rt == nullptr) return;
  const Color c = DrawColor(alpha);
  if (c.a <= 0.0f) return;
  Rect r = rt->rect();
  if (!sprite.IsValid()) {
    ctx.FillQuad(ScreenQuad(r), c);
    return;
  }
  if (preserveAspect) {
    const Vec2 native = ctx.sprites().NativeSize(sprite);
    if (native.x > 0.0f && native.y > 0.0f && r.width > 0.0f && r.height > 0.0f) {
      const float want = native.x / native.y;
      // A square sprite in a 200 x 100 rectangle is drawn 100 x 100; a pivot of 0.5 puts 50 of the
      // spare width on its left.
      if (r.width / r.height > want) {
        const float w = r.height * want;
        r.x += (r.width - w) * rt->pivot.x;
        r.width = w;
      } else {
        const float h = r.width / want;
        r.y += (r.height - h) * rt->pivot.y;
        r.height = h;
      }
    }
  }
  ctx.DrawSprite(sprite, ScreenQuad(r), c);
}

}  // namespace vt
