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

// `text` with its root element narrowed to one part of the picture: the rectangle `x`, `y`,
// `width`, `height` in the picture's own pixels (as ProbeSvgSize gives them, y down). Drawn at
// any size, the result shows exactly that part, so a picture larger than the screen can be drawn
// only where it is seen. Empty when the root element cannot be narrowed: no view box, a view box
// whose shape differs from the declared size's (the picture would be fitted into it), or a part
// outside the picture.
std::string NarrowSvgView(std::string_view text, double x, double y, double width, double height);

}  // namespace vt
