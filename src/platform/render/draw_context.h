// DrawContext: the drawing calls renderers and UI graphics use during a frame, in screen pixels
// with the origin at the bottom-left corner and y up (as cameras and the UI count them). Sprites
// are drawn at the size they cover on screen; text is laid out and rasterised at the pixel size
// asked for. Everything drawn is alpha-blended over what is already there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/font.h"
#include "platform/render/sprite.h"

namespace vt {

class RenderDevice;
class SpriteLibrary;
namespace detail {
struct TextEntry;
}

// A corner of a triangle: screen position, colour, texture coordinate ((0, 0) = the texture's
// top-left corner, (1, 1) its bottom-right).
struct DrawVertex {
  Vec2 position;
  Color color = Color::White();
  Vec2 uv;
};

// Four screen points of a picture's corners, named by the corner of the picture they show.
struct Quad {
  Vec2 topLeft;
  Vec2 topRight;
  Vec2 bottomRight;
  Vec2 bottomLeft;
};

struct TextRequest {
  std::string_view text;
  Font font;           // empty path: the default font
  int pixelSize = 14;  // font size in screen pixels
  FontStyle style = FontStyle::Normal;
  int wrapWidth = 0;        // screen pixels; 0: break lines only at '\n'
  int horizontalAlign = 0;  // alignment of wrapped lines: 0 left, 1 centre, 2 right
};

// Rasterised text ready to draw; valid until the end of the frame it was prepared in.
class TextBlock {
 public:
  bool empty() const { return entry_ == nullptr; }
  // Size of the rasterised text in screen pixels.
  Vec2 size() const;

 private:
  friend class DrawContext;
  const detail::TextEntry* entry_ = nullptr;
};

class DrawContext {
 public:
  DrawContext(RenderDevice& device, SpriteLibrary& sprites, std::string defaultFontPath);

  int width() const { return width_; }
  int height() const { return height_; }
  SpriteLibrary& sprites() { return sprites_; }

  void Clear(Color color);
  void FillQuad(const Quad& quad, Color color);
  // The part [uvMin, uvMax] of the sprite's picture (texture coordinates as in DrawVertex)
  // stretched over the quad, multiplied by `color`.
  void DrawSprite(const Sprite& sprite, const Quad& quad, Color color, Vec2 uvMin = {0.0f, 0.0f},
                  Vec2 uvMax = {1.0f, 1.0f});
  // True when DrawSprite with these arguments would cover every pixel of the screen with fully
  // opaque pixels, hiding everything drawn before it. It gets the picture ready as DrawSprite
  // would (the draw then finds it made), so call it only for a sprite about to be drawn.
  bool SpriteHidesScreen(const Sprite& sprite, const Quad& quad, Color color, Vec2 uvMin = {0.0f, 0.0f},
                         Vec2 uvMax = {1.0f, 1.0f});
  // Indexed triangles, untextured or textured by `texture` (drawn at `texturePixels` size, or
  // its own size when zero). Indices outside `vertices` are skipped with the whole call.
  void DrawTriangles(const std::vector<DrawVertex>& vertices, const std::vector<int>& indices,
                     const Sprite* texture = nullptr, Vec2 texturePixels = {});

  TextBlock PrepareText(const TextRequest& request);
  void DrawText(const TextBlock& text, const Quad& quad, Color color);

  // Restricts drawing to a screen rectangle (intersected with the current one) until PopClip.
  void PushClip(Vec2 min, Vec2 max);
  void PopClip();

  // Drawing calls made so far in this context (for benchmarks and tests).
  int drawCalls() const { return drawCalls_; }

 private:
  void ApplyClip();
  // Draws a texture (an SDL_Texture) over a quad that is a rectangle; false for other quads.
  bool DrawRectangle(void* texture, const Quad& quad, Color color, bool flipX, bool flipY);
  // An upright SVG sprite that reaches past the screen: only what is on screen is drawn (and
  // nothing at all when none of it is). False when the whole picture is to be drawn instead.
  bool DrawVisiblePart(const Sprite& sprite, const Quad& quad, Color color);

  RenderDevice& device_;
  SpriteLibrary& sprites_;
  std::string defaultFontPath_;
  int width_;
  int height_;
  struct ClipRect {
    Vec2 min;
    Vec2 max;
  };
  std::vector<ClipRect> clips_;
  int drawCalls_ = 0;
};

}  // namespace vt
