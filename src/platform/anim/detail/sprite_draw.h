// Drawing steps shared by the skeleton and particle renderers: tinting, screen culling and a
// sprite drawn under a renderer's material.
#pragma once

#include <algorithm>

#include "platform/core/math.h"
#include "platform/render/draw_context.h"
#include "platform/render/material.h"

namespace vt::detail {

inline Color TintBy(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// False when the quad lies wholly off a screen of `size` pixels.
inline bool QuadOnScreen(const Quad& q, Vec2 size) {
  const float minX = std::min({q.topLeft.x, q.topRight.x, q.bottomRight.x, q.bottomLeft.x});
  const float maxX = std::max({q.topLeft.x, q.topRight.x, q.bottomRight.x, q.bottomLeft.x});
  const float minY = std::min({q.topLeft.y, q.topRight.y, q.bottomRight.y, q.bottomLeft.y});
  const float maxY = std::max({q.topLeft.y, q.topRight.y, q.bottomRight.y, q.bottomLeft.y});
  return maxX >= 0.0f && maxY >= 0.0f && minX <= size.x && minY <= size.y;
}

// `sprite` over `quad` tinted by `color` times the material colour; an "Unlit/Color" material
// fills the quad with its own colour instead.
inline void DrawSpriteWith(DrawContext& ctx, const Material& m, const Sprite& sprite, const Quad& quad, Color color) {
  if (m.kind() == ShaderKind::UnlitColor) {
    ctx.FillQuad(quad, m.color);
    return;
  }
  ctx.DrawSprite(sprite, quad, TintBy(color, m.color));
}

}  // namespace vt::detail
