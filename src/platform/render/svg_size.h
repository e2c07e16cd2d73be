// The size an SVG picture declares, read from its root element without drawing it: drawing a
// picture only to learn its size costs its whole area in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

// Bounds of an SVG file the game uses: its size on disk, and each side it declares, pixels.
// A file past either is refused with one warning and not drawn.
constexpr std::uintmax_t kMaxSvgFileBytes = 4 * 1024 * 1024;
constexpr float kMaxSvgDeclaredSide = 16384.0f;
// The root element is looked for in this many bytes at the start of the file.
constexpr size_t kSvgProbeBytes = 64 * 1024;

struct SvgSize {
  float width = 0.0f;   // pixels (96 per inch), > 0 when `error` is empty
  float height = 0.0f;
  std::string error;    // why no size could be read, for a log line
};

// The width and height attributes of the root <svg> element (px, pt, pc, mm, cm, in or no
// unit), each falling back to the view box's when absent or relative (%, em, ex). Only the
// first kSvgProbeBytes of `text` are looked at.
SvgSize ProbeSvgSize(std::string_view text);

}  // namespace vt
