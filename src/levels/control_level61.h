// ControlLevel61: level 61, whose outcome is the pair the rope links. A quarter second after the
// rope check, unless the level already has an outcome: a rope between `linkedPoint1` and
// `linkedPoint2` wins, between `linkedPoint1` and `linkedPoint3` loses with `poseLose2`, and
// between `linkedPoint2` and `linkedPoint3` loses with `poseLose3` (either direction; the rope
// is hidden first). Any other rope declares nothing.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vantrel {

class LinkedPoint;
class Pose;

class ControlLevel61 : public vt::Component {
 public:
  static constexpr float kDelaySeconds = 0.25f;  // after the rope check

  // ---- template fields ----
  vt::Ref<Pose> poseLose2;
  vt::Ref<Pose> poseLose3;
  vt::Ref<LinkedPoint> linkedPoint1;  // the three required points
  vt::Ref<LinkedPoint> linkedPoint2;
  vt::Ref<LinkedPoint> linkedPoint3;

  // ---- runtime state ----
  bool isWin = false;    // the rope links points 1 and 2
  bool isLose2 = false;  // points 1 and 3
  bool isLose3 = false;  // points 2 and 3

  // The rope runs between `a` and `b`, in either direction.
  bool CheckPair(const LinkedPoint* a, const LinkedPoint* b) const;

  void Start() override;

 private:
  vt::Routine Run();
  static void HideRope();
};

}  // namespace vantrel
