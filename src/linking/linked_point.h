// LinkedPoint: a place on a wall, hook or item where the player's rope may begin or end. Its
// object carries the tag "LinkedPoint", a 2D collider for the pointer query, a renderer whose
// material shows whether it is highlighted, and optionally a hinge joint holding an item.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
class HingeJoint2D;
}

namespace vantrel {

enum class LinkedPointType {
  Static = 0,   // fixed in the world or on a fixed body
  Dynamic = 1,  // on a movable item
};

class LinkedPoint : public vt::Component {
 public:
  // ---- template fields ----
  LinkedPointType linkedPointType = LinkedPointType::Static;

  // ---- runtime state ----
  // The hinge joint on this object, looked up on the first frame; empty when there is none.
  vt::Ref<vt::HingeJoint2D> hingeJoint2D;

  void Start() override;
};

}  // namespace vantrel
