/*
 * Fills the hinge reference that RopeController::ApplyAnchor reads to find the held body.
 */
#include "linking/linked_point.h"

#include "platform/core/game_object.h"
#include "platform/physics2d/joint2d.h"

namespace vantrel {

void LinkedPoint::Start() { hingeJoint2D = GetComponent<vt::HingeJoint2D>(); }

}  // namespace vantrel
