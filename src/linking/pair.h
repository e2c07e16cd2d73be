// Pair: two linked points joined by a rope, in either direction (a pair is unordered).
#pragma once

#include "platform/core/ref.h"
#include "linking/linked_point.h"

namespace vantrel {

struct Pair {
  vt::Ref<LinkedPoint> linkedPoint1;
  vt::Ref<LinkedPoint> linkedPoint2;

  Pair() = default;
  Pair(LinkedPoint* a, LinkedPoint* b) : linkedPoint1(a), linkedPoint2(b) {}
};

}  // namespace vantrel
