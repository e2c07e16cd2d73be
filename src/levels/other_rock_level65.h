// OtherRockLevel65: the second rock of level 65, hanging until a press drops it; a collision with
// "BoxLose" loses with `poseLose`. Every frame it also keeps the holder of `rootPoint` (the
// parent of that transform) between the world x of `leftLimited` and of `rightLimited`, while
// the holder has not fallen loose into the level.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
struct Collision2D;
class Transform;
}  // namespace vt

namespace vantrel {

class Pose;

class OtherRockLevel65 : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<Pose> poseLose;               // lost in a "BoxLose" zone
  vt::Ref<vt::Transform> rootPoint;     // its parent is the holder kept within the limits
  vt::Ref<vt::Transform> leftLimited;   // the holder's smallest world x
  vt::Ref<vt::Transform> rightLimited;  // the holder's largest world x

  void Update() override;
  void OnMouseDown() override;
  void OnCollisionEnter2D(const vt::Collision2D& collision) override;
};

}  // namespace vantrel
