// PixelImage: a picture in memory (screenshots, PNG files), 0xAARRGGBB pixels in rows from the top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace vt {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // width * height, row 0 is the top of the picture

  bool empty() const { return width <= 0 || height <= 0; }
  // Pixel at column x, row y (row 0 at the top); transparent black outside the picture.
  uint32_t At(int x, int y) const;
  Color ColorAt(int x, int y) const;
  // Pixel under a screen point (pixels, origin bottom-left, y up, as cameras and the UI use).
  Color ColorAtScreen(Vec2 screenPoint) const;

  // Writes a PNG file; false with one error line naming the file on failure.
  bool SavePng(const std::string& path) const;
  // Reads a PNG (or any format the image library knows); empty with one error line on failure.
  static PixelImage Load(const std::string& path);
};

}  // namespace vt
