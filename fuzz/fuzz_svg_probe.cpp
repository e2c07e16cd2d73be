// Fuzz target: the SVG size probe (the size a picture declares, read without drawing it).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/render/svg_size.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const vt::SvgSize s = vt::ProbeSvgSize(std::string_view(reinterpret_cast<const char*>(data), size));
  // A size is either refused with a reason or finite, positive and within the bound.
  if (s.error.empty() && !(s.width > 0.0f && s.height > 0.0f && s.width <= vt::kMaxSvgDeclaredSide &&
                           s.height <= vt::kMaxSvgDeclaredSide)) {
    std::abort();
  }
  return 0;
}
