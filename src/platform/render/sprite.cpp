/*
 * Builds sprites that show a run-time texture, leaving the path empty and the pivot centred.
 */
#include "platform/render/sprite.h"

#include "platform/render/render_texture.h"

namespace vt {

Sprite Sprite::FromRenderTexture(std::shared_ptr<RenderTexture> texture, float ppu) {
  Sprite s;
  s.renderTexture = std::move(texture);
  s.pixelsPerUnit = ppu;
  return s;
}

}  // namespace vt
