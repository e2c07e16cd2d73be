#include "platform/ui/text.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace vt {

void Text::DrawGraphic(DrawContext& ctx, float alpha) {
  const RectTransform* rt = rectTransform();
  if (rt == nullptr || text.empty() || fontSize <= 0) return;
  const Color c = DrawColor(alpha);
  if (c.a <= 0.0f) return;
  // Screen pixels per local unit along each axis of the element.
  const Transform& t = transform();
  const Vec3 o = t.TransformPoint({0.0f, 0.0f, 0.0f});
  const float sx = (t.TransformPoint({1.0f, 0.0f, 0.0f}) - o).Length();
  const float sy = (t.TransformPoint({0.0f, 1.0f, 0.0f}) - o).Length();
  if (sx < 1e-4f || sy < 1e-4f) return;

  const Rect r = rt->rect();
  TextRequest req;
  req.text = text;
  req.font = font;
  req.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * sy)));
  req.style = fontStyle;
  req.horizontalAlign = HorizontalIndex(alignment);
  if (horizontalOverflow == HorizontalWrapMode::Wrap && r.width > 0.0f) {
    req.wrapWidth = std::max(1, static_cast<int>(std::floor(r.width * sx)));
  }
  const TextBlock block = ctx.PrepareText(req);
  if (block.empty()) return;

  // The block's size in local units, placed in the rectangle by the alignment.
  const Vec2 size{block.size().x / sx, block.size().y / sy};
  const int h = HorizontalIndex(alignment);
  const int v = VerticalIndex(alignment);
  const float x = h == 0 ? r.x : (h == 1 ? r.x + (r.width - size.x) * 0.5f : r.x + r.width - size.x);
  const float y = v == 0 ? r.y + r.height - size.y : (v == 1 ? r.y + (r.height - size.y) * 0.5f : r.y);
  // Whole pixels keep the glyphs crisp when the element is not turned.
  Quad q = ScreenQuad({x, y, size.x, size.y});
  const Vec2 shift{std::round(q.topLeft.x) - q.topLeft.x, std::round(q.topLeft.y) - q.topLeft.y};
  q.topLeft += shift;
  q.topRight += shift;
  q.bottomRight += shift;
  q.bottomLeft += shift;
  ctx.DrawText(block, q, c);
}

}  // namespace vt
