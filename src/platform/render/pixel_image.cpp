/*
 * Moves pictures between image files and packed ARGB rows, and reads single pixels from them. Both
 * colour lookups end in At, so its bounds test covers them too. Loading copies a converted surface
 * row by row; saving hands the packed array to the PNG writer.
 */
#include "platform/render/pixel_image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/render/png_writer.h"

namespace vt {

uint32_t PixelImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

Color PixelImage::ColorAt(int x, int y) const {
  const uint32_t p = At(x, y);
  return {static_cast<float>((p >> 16) & 0xffu) / 255.0f, static_cast<float>((p >> 8) & 0xffu) / 255.0f,
          static_cast<float>(p & 0xffu) / 255.0f, static_cast<float>((p >> 24) & 0xffu) / 255.0f};
}

// Floor, not truncation, keeps x = -0.5 outside the picture instead of in column 0. With height
// 100, y = 0.5 reads row 99 (the bottom) and y = 99.2 reads row 0.
Color PixelImage::ColorAtScreen(Vec2 p) const {
  return ColorAt(static_cast<int>(std::floor(p.x)), height - 1 - static_cast<int>(std::floor(p.y)));
}

bool PixelImage::SavePng(const std::string& path) const {
  if (empty()) {
    Log::Error("Screenshot " + path + " not written: the picture is empty");
    return false;
  }
  std::string error;
  if (!WritePngFile(path, argb.data(), width, height, error)) {
    Log::Error("Screenshot " + path + " not written: " + error);
    return false;
  }
  return true;
}

PixelImage PixelImage::Load(const std::string& path) {
  PixelImage out;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) {
    Log::Error("Image " + path + " not read: " + IMG_GetError());
    return out;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (argb == nullptr) {
    Log::Error("Image " + path + " not read: " + SDL_GetError());
    return out;
  }
  out.width = argb->w;
  out.height = argb->h;
  out.argb.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    // Surface rows lie pitch bytes apart, which may be more than width * 4, so the row start is
    // computed in bytes and any padding is left behind.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    std::copy(row, row + out.width, out.argb.begin() + static_cast<ptrdiff_t>(y) * out.width);
  }
  SDL_FreeSurface(argb);
  return out;
}

}  // namespace vt
