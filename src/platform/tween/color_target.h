// ColorTarget: what colour and alpha tweens animate. Sprites, images, text and group-alpha
// components implement it; the component itself is what the tween lives as long as.
#pragma once

#include "platform/core/math.h"

namespace vt {

class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Color GetTweenColor() const = 0;
  virtual void SetTweenColor(Color color) = 0;
};

}  // namespace vt
