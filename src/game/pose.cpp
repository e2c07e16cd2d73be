/*
 * Switches the pose's whole scene object, not just its picture.
 */
#include "game/pose.h"

#include "platform/core/game_object.h"

namespace vantrel {

void Pose::Show() { gameObject().SetActive(true); }

void Pose::Hide() { gameObject().SetActive(false); }

}  // namespace vantrel
