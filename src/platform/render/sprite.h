// Sprite: a picture that renderers and UI images show. Either an image file in the content folder
// (SVG drawn at the size it is shown at, or PNG) or a render texture written at run time (video).
// A plain value: copying it is cheap and two sprites of the same source compare equal.
#pragma once

#include <memory>
#include <string>

#include "platform/core/math.h"

namespace vt {

class RenderTexture;

struct Sprite {
  // Content path such as "sprites/hook.svg" or "Sprites/Hook" (see SpriteLibrary for the lookup);
  // empty for a render-texture sprite.
  std::string path;
  // Source pixels per world unit: a 100 x 100 picture is one unit square at 100.
  float pixelsPerUnit = 100.0f;
  // Point the sprite is placed by, as a fraction of its size from the bottom-left corner.
  Vec2 pivot{0.5f, 0.5f};
  // Set for a sprite that shows a render texture instead of a file.
  std::shared_ptr<RenderTexture> renderTexture;

  Sprite() = default;
  explicit Sprite(std::string filePath, float ppu = 100.0f) : path(std::move(filePath)), pixelsPerUnit(ppu) {}
  static Sprite FromRenderTexture(std::shared_ptr<RenderTexture> texture, float ppu = 100.0f);

  bool IsValid() const { return !path.empty() || renderTexture != nullptr; }
  explicit operator bool() const { return IsValid(); }
  bool operator==(const Sprite& o) const {
    return path == o.path && renderTexture == o.renderTexture && pixelsPerUnit == o.pixelsPerUnit && pivot == o.pivot;
  }
};

}  // namespace vt
