/*
 * Turns quads given in pixels with y upwards into draws on an SDL renderer whose y points down,
 * flipping positions as height_ - y. ShapeOf sorts the quads: upright rectangles go to whole
 * pixels and try a direct copy or fill first, turned ones use a turned picture from the device,
 * skewed or mirrored ones become two triangles. DrawSprite tries DrawVisiblePart, then
 * DrawRectangle, then triangles. SpriteHidesScreen repeats those choices without drawing, so they
 * have to change together. PushClip and PopClip keep the stack that ApplyClip hands to the
 * renderer.
 */
#include "platform/render/draw_context.h"

#include <algorithm>
#include <cmath>

#include "platform/render/detail/device_impl.h"
#include "platform/render/render_device.h"
#include "platform/render/sprite_library.h"

namespace vt {

namespace {

// Rounds to nearest, so 0.5 gives 127.5 and then 128. An alpha of 0.999 becomes 255 and counts as
// full wherever the byte is tested.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Drawn as the picture is: no tint, full alpha.
bool Plain(SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }

// Two triangles sharing the diagonal from top left to bottom right. The vertex arrays used with it
// must list top left, top right, bottom right, bottom left.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// A rectangle of whole pixels (its corners already rounded).
SDL_Rect ToRect(const SDL_FRect& r) {
  return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)), static_cast<int>(std::lround(r.w)),
          static_cast<int>(std::lround(r.h))};
}

// A quad that is a (possibly turned) rectangle, not mirrored: its size and its turn.
struct RectShape {
  bool ok = false;
  float width = 0.0f;
  float height = 0.0f;
  float degrees = 0.0f;  // turn of its top edge, counter-clockwise on screen
  bool upright = false;  // not turned
};

// Measures the quad from its top-left corner and leaves ok false at the first test it fails. Since
// upright is set only at the end, it implies ok.
RectShape ShapeOf(const Quad& q) {
  RectShape r;
  const Vec2 across = q.topRight - q.topLeft;
  const Vec2 down = q.bottomLeft - q.topLeft;
  r.width = across.Length();
  r.height = down.Length();
  // An edge this short has no usable direction, and the tests below would say nothing about it.
  if (r.width < 1e-3f || r.height < 1e-3f) return r;
  const Vec2 closing = q.bottomRight - q.topLeft - across - down;  // zero for a parallelogram
  if (closing.Length() > 0.01f) return r;
  // Scaled by both lengths, this limits the cosine of the corner angle to 0.001 whatever the
  // quad's size.
  if (std::fabs(Vec2::Dot(across, down)) > 1e-3f * r.width * r.height) return r;  // skewed
  // With y upwards a plain quad has across (1, 0) and down (0, -1), whose cross product is -1.
  // Swapping left and right makes it +1.
  if (Vec2::Cross(across, down) >= 0.0f) return r;                                // mirrored
  r.ok = true;
  r.degrees = std::atan2(across.y, across.x) * kRadToDeg;
  // A half turn also has a level top edge, but there across.x is negative, so it stays a turned
  // quad at 180 degrees.
  r.upright = std::fabs(across.y) < 0.01f && across.x > 0.0f;
  return r;
}

}  // namespace

Vec2 TextBlock::size() const {
  return entry_ == nullptr ? Vec2{} : Vec2{static_cast<float>(entry_->width), static_cast<float>(entry_->height)};
}

// The device's size is read here once, and the y flips and screen tests below use these copies.
DrawContext::DrawContext(RenderDevice& device, SpriteLibrary& sprites, std::string defaultFontPath)
    : device_(device),
      sprites_(sprites),
      defaultFontPath_(std::move(defaultFontPath)),
      width_(device.width()),
      height_(device.height()) {}

// The clip is lifted only for the clear; ApplyClip then puts back the top of the stack, so
// clearing between PushClip and PopClip leaves the clip in force.
void DrawContext::Clear(Color color) {
  SDL_Renderer* r = device_.impl().renderer;
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawColor(r, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  SDL_RenderClear(r);
  ApplyClip();
  ++drawCalls_;
}

void DrawContext::FillQuad(const Quad& q, Color color) {
  if (color.a <= 0.0f) return;
  const SDL_Color c = ToSdl(color);
  if (ShapeOf(q).upright) {
    const float h = static_cast<float>(height_);
    // Corner and size are rounded separately. With a height of 720, a top at 700.4 lies 19.6 rows
    // down and goes to row 20; edges at 10.4 and 20.6 give column 10 and width 10.
    const SDL_FRect r{std::round(q.topLeft.x), std::round(h - q.topLeft.y), std::round(q.topRight.x - q.topLeft.x),
                      std::round(q.topLeft.y - q.bottomLeft.y)};
    // When the direct fill declines, SDL fills the same rounded rectangle, so both ways cover the
    // same pixels.
    if (device_.impl().FillUpright(ToRect(r), c)) {
      ++drawCalls_;
      return;
    }
    SDL_SetRenderDrawColor(device_.impl().renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(device_.impl().renderer, &r);
    ++drawCalls_;
    return;
  }
  const float h = static_cast<float>(height_);
  const SDL_Vertex v[4] = {{{q.topLeft.x, h - q.topLeft.y}, c, {0, 0}},
                           {{q.topRight.x, h - q.topRight.y}, c, {1, 0}},
                           {{q.bottomRight.x, h - q.bottomRight.y}, c, {1, 1}},
                           {{q.bottomLeft.x, h - q.bottomLeft.y}, c, {0, 1}}};
  SDL_RenderGeometry(device_.impl().renderer, nullptr, v, 4, kQuadIndices, 6);
  ++drawCalls_;
}

void DrawContext::DrawSprite(const Sprite& sprite, const Quad& quad, Color color, Vec2 uvMin, Vec2 uvMax) {
  if (color.a <= 0.0f) return;
  // The spans are compared by absolute value, so a picture flipped by reversed coordinates still
  // counts as whole and can take the rectangle path.
  const bool whole =
      std::fabs(std::fabs(uvMax.x - uvMin.x) - 1.0f) < 1e-4f && std::fabs(std::fabs(uvMax.y - uvMin.y) - 1.0f) < 1e-4f;
  const RectShape shape = whole ? ShapeOf(quad) : RectShape{};
  // The picture is needed at the size the quad covers on screen.
  Vec2 needed{Vec2::Distance(quad.topLeft, quad.topRight) / std::max(std::fabs(uvMax.x - uvMin.x), 1e-3f),
              Vec2::Distance(quad.topLeft, quad.bottomLeft) / std::max(std::fabs(uvMax.y - uvMin.y), 1e-3f)};
  // The size asked for is that of the whole picture, not of the part shown: a quad 100 pixels wide
  // showing a quarter of the width needs 400. The floor of 0.001 in the divisors keeps an empty
  // span from dividing by zero.
  if (needed.x < 0.01f || needed.y < 0.01f) return;
  // Whole sizes match what SpriteHidesScreen asks for, so both requests name the same picture
  // size.
  if (shape.ok) needed = {std::round(needed.x), std::round(needed.y)};
  // DrawVisiblePart does not check for flips or turns itself, so they are ruled out here. True
  // means the sprite is dealt with, even if nothing had to be drawn.
  if (shape.upright && uvMin.x < uvMax.x && uvMin.y < uvMax.y && DrawVisiblePart(sprite, quad, color)) return;
  SDL_Texture* t = device_.impl().SpriteTexture(sprites_, sprite, needed, shape.ok);
  if (t == nullptr) return;
  if (shape.ok) {
    // Reversed coordinates become flip flags, because a copy takes no texture coordinates.
    DrawRectangle(t, quad, color, uvMin.x > uvMax.x, uvMin.y > uvMax.y);
    return;
  }
  const SDL_Color c = ToSdl(color);
  const float h = static_cast<float>(height_);
  const SDL_Vertex v[4] = {{{quad.topLeft.x, h - quad.topLeft.y}, c, {uvMin.x, uvMin.y}},
                           {{quad.topRight.x, h - quad.topRight.y}, c, {uvMax.x, uvMin.y}},
                           {{quad.bottomRight.x, h - quad.bottomRight.y}, c, {uvMax.x, uvMax.y}},
                           {{quad.bottomLeft.x, h - quad.bottomLeft.y}, c, {uvMin.x, uvMax.y}}};
  SDL_RenderGeometry(device_.impl().renderer, t, v, 4, kQuadIndices, 6);
  ++drawCalls_;
}

// Answers whether DrawSprite with the same arguments would overwrite every pixel of the screen. It
// may ask the device for the texture, so the cheap refusals come first; false is also the answer
// whenever this cannot be shown.
bool DrawContext::SpriteHidesScreen(const Sprite& sprite, const Quad& quad, Color color, Vec2 uvMin, Vec2 uvMax) {
  // Only a plain upright copy of the whole picture at full alpha replaces the pixels under it.
  if (!clips_.empty() || ToSdl(color).a != 255 || sprite.renderTexture != nullptr || sprite.path.empty()) return false;
  if (std::fabs(uvMin.x) > 1e-4f || std::fabs(uvMin.y) > 1e-4f || std::fabs(uvMax.x - 1.0f) > 1e-4f ||
      std::fabs(uvMax.y - 1.0f) > 1e-4f) {
    return false;
  }
  const RectShape shape = ShapeOf(quad);
  if (!shape.ok || !shape.upright) return false;
  // The pixels DrawRectangle and DrawVisiblePart cover.
  const float h = static_cast<float>(height_);
  const Vec2 centre = (quad.topLeft + quad.bottomRight) * 0.5f;
  const SDL_Rect dst{static_cast<int>(std::lround(centre.x - shape.width * 0.5f)),
                     static_cast<int>(std::lround((h - centre.y) - shape.height * 0.5f)),
                     static_cast<int>(std::lround(shape.width)), static_cast<int>(std::lround(shape.height))};
  // The rectangle must reach or pass all four screen edges; a gap of one pixel would let something
  // underneath show.
  if (dst.x > 0 || dst.y > 0 || dst.x + dst.w < width_ || dst.y + dst.h < height_) return false;
  if (device_.impl().KnownSeeThrough(sprites_, sprite)) return false;
  // The texture DrawSprite will draw, asked for in the same way (so it is the one made now).
  SDL_Texture* t = nullptr;
  constexpr double kMostlyShown = 0.9;  // as in DrawVisiblePart
  // The rectangle covers the screen here, so its shown area is the whole screen and this is the
  // opposite of DrawVisiblePart's refusal. A 1280 x 720 screen is 921600 pixels; a 1400 x 800
  // picture has 1120000, nine tenths of which is 1008000, so the part is used.
  if (sprites_.IsVector(sprite.path) &&
      static_cast<double>(width_) * height_ < kMostlyShown * static_cast<double>(dst.w) * dst.h) {
    // The screen's corner seen from the picture: with dst.x at -60 the part starts at column 60.
    t = device_.impl().SvgPart(sprites_, sprite, dst.w, dst.h, SDL_Rect{-dst.x, -dst.y, width_, height_});
  }
  // Falls back to the whole picture just as DrawSprite does after DrawVisiblePart returns false.
  if (t == nullptr) {
    t = device_.impl().SpriteTexture(sprites_, sprite, {std::round(shape.width), std::round(shape.height)}, true);
  }
  return t != nullptr && device_.impl().IsOpaque(t);
}

// Returns false, with nothing drawn, for a quad that is not a plain rectangle; DrawText then falls
// back to triangles.
bool DrawContext::DrawRectangle(void* texture, const Quad& quad, Color color, bool flipX, bool flipY) {
  const RectShape shape = ShapeOf(quad);
  if (!shape.ok) return false;
  auto* t = static_cast<SDL_Texture*>(texture);
  // A copy is several times faster than two textured triangles in the software renderer.
  const float h = static_cast<float>(height_);
  const Vec2 centre = (quad.topLeft + quad.bottomRight) * 0.5f;
  SDL_FRect dst{centre.x - shape.width * 0.5f, (h - centre.y) - shape.height * 0.5f, shape.width, shape.height};
  if (shape.upright) {
    // Whole pixels keep an upright picture as sharp as it was drawn.
    dst.x = std::round(dst.x);
    dst.y = std::round(dst.y);
    dst.w = std::round(dst.w);
    dst.h = std::round(dst.h);
  }
  const SDL_Color c = ToSdl(color);
  if (!shape.upright) {
    // The software renderer builds a turned copy of the picture on every turned draw: one made
    // per turn step and kept is copied upright instead.
    int bw = 0, bh = 0;
    const int w = static_cast<int>(std::lround(shape.width)), ht = static_cast<int>(std::lround(shape.height));
    // Flips and turn are already in the returned picture, so it is drawn without either, bw x bh
    // pixels around the quad's centre. A null result goes on to the turning copy at the end.
    if (SDL_Texture* turned = device_.impl().Turned(t, w, ht, -shape.degrees, flipX, flipY, bw, bh)) {
      const SDL_FRect box{std::round(centre.x - bw * 0.5f), std::round((h - centre.y) - bh * 0.5f),
                          static_cast<float>(bw), static_cast<float>(bh)};
      if (Plain(c) && device_.impl().CopyUpright(turned, nullptr, ToRect(box))) {
        ++drawCalls_;
        return true;
      }
      // Colour and alpha modulation stay on the texture after a draw, so they are set before each
      // SDL copy, white included; otherwise the tint of an earlier draw would show.
      SDL_SetTextureColorMod(turned, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(turned, c.a);
      SDL_RenderCopyF(device_.impl().renderer, turned, nullptr, &box);
      ++drawCalls_;
      return true;
    }
  }
  // The direct copy knows no flip, turn or tint, so each of them sends the picture through SDL
  // instead.
  if (shape.upright && !flipX && !flipY && Plain(c) && device_.impl().CopyUpright(t, nullptr, ToRect(dst))) {
    ++drawCalls_;
    return true;
  }
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
  int flip = SDL_FLIP_NONE;
  if (flipX) flip |= SDL_FLIP_HORIZONTAL;
  if (flipY) flip |= SDL_FLIP_VERTICAL;
  // Screen y points down for SDL, so a counter-clockwise turn is a negative SDL angle.
  SDL_RenderCopyExF(device_.impl().renderer, t, nullptr, &dst, shape.upright ? 0.0 : -shape.degrees, nullptr,
                    static_cast<SDL_RendererFlip>(flip));
  ++drawCalls_;
  return true;
}

// Draws just the on-screen piece of a large vector picture, rasterised at full scale. It expects
// an upright, unflipped quad, as DrawSprite ensures. False means nothing was drawn and the usual
// path should go on.
bool DrawContext::DrawVisiblePart(const Sprite& sprite, const Quad& quad, Color color) {
  // Pictures this much on screen or more are drawn whole: a second picture is not worth it.
  constexpr double kMostlyShown = 0.9;
  if (sprite.renderTexture != nullptr || sprite.path.empty() || !sprites_.IsVector(sprite.path)) return false;
  const RectShape shape = ShapeOf(quad);
  // The same pixels DrawRectangle would cover.
  const float h = static_cast<float>(height_);
  const Vec2 centre = (quad.topLeft + quad.bottomRight) * 0.5f;
  const SDL_Rect dst{static_cast<int>(std::lround(centre.x - shape.width * 0.5f)),
                     static_cast<int>(std::lround((h - centre.y) - shape.height * 0.5f)),
                     static_cast<int>(std::lround(shape.width)), static_cast<int>(std::lround(shape.height))};
  const SDL_Rect screen{0, 0, width_, height_};
  SDL_Rect shown{};
  // A rectangle off the screen counts as dealt with, which spares making its picture. One that
  // rounds to no width or height returns false instead.
  if (!SDL_IntersectRect(&dst, &screen, &shown)) return dst.w > 0 && dst.h > 0;  // off screen: nothing to draw
  // The areas are multiplied as doubles, since a hugely enlarged picture could overflow an int:
  // 50000 x 50000 is already 2.5 billion.
  if (static_cast<double>(shown.w) * shown.h >= kMostlyShown * static_cast<double>(dst.w) * dst.h) return false;
  const SDL_Rect part{shown.x - dst.x, shown.y - dst.y, shown.w, shown.h};
  SDL_Texture* t = device_.impl().SvgPart(sprites_, sprite, dst.w, dst.h, part);
  if (t == nullptr) return false;
  const SDL_Color c = ToSdl(color);
  // The wanted piece starts at the texture's top-left corner, and source and destination have one
  // size, so nothing is scaled.
  const SDL_Rect src{0, 0, shown.w, shown.h};
  if (Plain(c) && device_.impl().CopyUpright(t, &src, shown)) {
    ++drawCalls_;
    return true;
  }
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
  SDL_RenderCopy(device_.impl().renderer, t, &src, &shown);
  ++drawCalls_;
  return true;
}

void DrawContext::DrawTriangles(const std::vector<DrawVertex>& vertices, const std::vector<int>& indices,
                                const Sprite* texture, Vec2 texturePixels) {
  if (vertices.empty() || indices.size() < 3) return;
  // The indices are checked before anything is drawn, so a single one out of range drops the whole
  // mesh rather than one triangle.
  for (int i : indices) {
    if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return;
  }
  SDL_Texture* t = nullptr;
  if (texture != nullptr && texture->IsValid()) {
    Vec2 need = texturePixels;
    // Without a usable size from the caller, the picture is asked for at its native size.
    if (need.x <= 0.0f || need.y <= 0.0f) need = sprites_.NativeSize(*texture);
    t = device_.impl().SpriteTexture(sprites_, *texture, need);
  }
  const float h = static_cast<float>(height_);
  std::vector<SDL_Vertex> v(vertices.size());
  // Only an untextured mesh can qualify, as a texture may bring see-through pixels of its own; one
  // vertex below alpha 255 also rules it out.
  bool opaque = t == nullptr;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const DrawVertex& d = vertices[i];
    v[i] = {{d.position.x, h - d.position.y}, ToSdl(d.color), {d.uv.x, d.uv.y}};
    opaque = opaque && v[i].color.a == 255;
  }
  SDL_Renderer* r = device_.impl().renderer;
  // Opaque untextured triangles (solid meshes) replace what is under them: the software
  // renderer fills them much faster unblended, with the same picture.
  if (opaque) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  // Leftover indices are cut off by the integer division: 8 indices give 8 / 3 * 3 = 6, so two
  // triangles.
  SDL_RenderGeometry(r, t, v.data(), static_cast<int>(v.size()), indices.data(),
                     static_cast<int>(indices.size() / 3 * 3));
  // Put back at once, because the fills in FillQuad rely on blending and do not set the mode
  // themselves.
  if (opaque) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  ++drawCalls_;
}

TextBlock DrawContext::PrepareText(const TextRequest& request) {
  TextBlock block;
  const std::string& font = request.font.path.empty() ? defaultFontPath_ : request.font.path;
  // The alignment is clamped to 0..2 before the device sees it. The entry may be null, which
  // size() reports as zero and DrawText skips.
  block.entry_ = device_.impl().Text(font, request.pixelSize, request.style, request.wrapWidth,
                                     std::clamp(request.horizontalAlign, 0, 2), request.text);
  return block;
}

void DrawContext::DrawText(const TextBlock& text, const Quad& q, Color color) {
  if (text.entry_ == nullptr || color.a <= 0.0f) return;
  // Rectangles, turned ones included, share the sprite path with its whole-pixel placing; only
  // skewed or mirrored text reaches the triangles below.
  if (DrawRectangle(text.entry_->texture, q, color, false, false)) return;
  const SDL_Color c = ToSdl(color);
  const float h = static_cast<float>(height_);
  const SDL_Vertex v[4] = {{{q.topLeft.x, h - q.topLeft.y}, c, {0, 0}},
                           {{q.topRight.x, h - q.topRight.y}, c, {1, 0}},
                           {{q.bottomRight.x, h - q.bottomRight.y}, c, {1, 1}},
                           {{q.bottomLeft.x, h - q.bottomLeft.y}, c, {0, 1}}};
  SDL_RenderGeometry(device_.impl().renderer, text.entry_->texture, v, 4, kQuadIndices, 6);
  ++drawCalls_;
}

// Each entry is stored already cut to the one below it, so the top alone describes the whole
// nesting and an inner clip cannot reach outside an outer one. Disjoint clips leave max below min,
// which ApplyClip turns into an empty area.
void DrawContext::PushClip(Vec2 min, Vec2 max) {
  ClipRect c{min, max};
  if (!clips_.empty()) {
    c.min = {std::max(c.min.x, clips_.back().min.x), std::max(c.min.y, clips_.back().min.y)};
    c.max = {std::min(c.max.x, clips_.back().max.x), std::min(c.max.y, clips_.back().max.y)};
  }
  clips_.push_back(c);
  ApplyClip();
}

// A pop on an empty stack changes nothing and simply sets "no clipping" again.
void DrawContext::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

void DrawContext::ApplyClip() {
  SDL_Renderer* r = device_.impl().renderer;
  if (clips_.empty()) {
    SDL_RenderSetClipRect(r, nullptr);
    return;
  }
  const ClipRect& c = clips_.back();
  const int x0 = static_cast<int>(std::floor(c.min.x));
  const int x1 = static_cast<int>(std::ceil(c.max.x));
  // The flip swaps the ends, so the top row comes from max.y. Rounding goes outwards to keep
  // partly covered pixels: with a height of 720, y from 100.5 to 200.25 gives rows 519 up to 620,
  // 101 in all.
  const int y0 = static_cast<int>(std::floor(static_cast<float>(height_) - c.max.y));
  const int y1 = static_cast<int>(std::ceil(static_cast<float>(height_) - c.min.y));
  // An empty clip must clip everything; SDL treats a zero-size rectangle as "no clipping".
  SDL_Rect rect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
  // One pixel outside the target's top-left corner, so no drawn pixel can fall inside it.
  if (rect.w == 0 || rect.h == 0) rect = {-2, -2, 1, 1};
  SDL_RenderSetClipRect(r, &rect);
}

}  // namespace vt
