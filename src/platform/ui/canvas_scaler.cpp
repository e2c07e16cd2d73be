/*
 * Turns a screen size into screen pixels per canvas unit, falling back to the fixed scaleFactor
 * when the screen or reference size is not positive.
 */
#include "platform/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace vt {

float CanvasScaler::ScaleFor(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f ||
      screen.x <= 0.0f || screen.y <= 0.0f) {
    return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  }
  const float sx = screen.x / referenceResolution.x;
  const float sy = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
      return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  const float m = Clamp01(matchWidthOrHeight);
  // Scales of 2 and 0.5 with m = 0.5 give 1, where a plain average would give 1.25.
  return std::exp2(Lerp(std::log2(sx), std::log2(sy), m));
}

}  // namespace vt
