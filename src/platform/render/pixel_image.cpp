#include "platform/render/pixel_image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>

#include "platform/core/log.h"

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

Color PixelImage::ColorAtScreen(Vec2 p) const {
  return ColorAt(static_cast<int>(std::floor(p.x)), height - 1 - static_cast<int>(std::floor(p.y)));
}

namespace {

// libpng reports errors by longjmp; the message is kept for the one log line.
struct PngWriteState {
  std::jmp_buf jump;
  char message[200] = "";
};

void PngError(png_structp png, png_const_charp text) {
  auto* state = static_cast<PngWriteState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", text);
  std::longjmp(state->jump, 1);
}

void PngWarning(png_structp /*png*/, png_const_charp /*text*/) {}

// Writes 8-bit RGBA rows straight from 0xAARRGGBB pixels (B, G, R, A bytes in memory). Fast
// compression: a screenshot is written in a few milliseconds and is under a tenth larger than
// at the library's default level.
bool WritePng(std::FILE* file, const PixelImage& image, PngWriteState& state) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, PngError, PngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(state.jump) != 0) {
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);  // flat art compresses well unfiltered
  png_write_info(png, info);
  png_set_bgr(png);
  for (int y = 0; y < image.height; ++y) {
    const uint32_t* row = image.argb.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width);
    png_write_row(png, reinterpret_cast<png_const_bytep>(row));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool PixelImage::SavePng(const std::string& path) const {
  if (empty()) {
    Log::Error("Screenshot " + path + " not written: the picture is empty");
    return false;
  }
  static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "pixels are written as B, G, R, A bytes");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    Log::Error("Screenshot " + path + " not written: cannot create the file");
    return false;
  }
  PngWriteState state;
  bool ok = WritePng(file, *this, state);
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    Log::Error("Screenshot " + path + " not written: " + (state.message[0] != 0 ? state.message : "write failed"));
    std::remove(path.c_str());
  }
  return ok;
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
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    std::copy(row, row + out.width, out.argb.begin() + static_cast<ptrdiff_t>(y) * out.width);
  }
  SDL_FreeSurface(argb);
  return out;
}

}  // namespace vt
