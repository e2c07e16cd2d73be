// RectMask2D: clips the drawing of its object's children to its rectangle, and keeps ray casts
// outside the rectangle from hitting them (list views, scrolling panels).
#pragma once

#include "platform/core/component.h"

namespace vt {

class RectMask2D : public Component {};

}  // namespace vt
