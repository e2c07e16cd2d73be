// PNG files of 0xAARRGGBB pixels, compressed in stripes of rows side by side on a few threads
// and joined into one valid stream (a level's screenshot is a few milliseconds, not ten).
#pragma once

#include <cstdint>
#include <string>

namespace vt {

// Writes `width` x `height` pixels (rows top to bottom, `width` apart) to `path` as 8-bit RGBA.
// False with `error` saying why when the file cannot be written (it is then removed).
bool WritePngFile(const std::string& path, const uint32_t* pixels, int width, int height, std::string& error);

}  // namespace vt
