/*
 * Polls from the first frame for a win or a loss, then makes the 3D body kinematic; an object
 * without a body is left as it is.
 */
#include "items/kinenatic_obj.h"

#include "items/item_util.h"
#include "platform/core/game_object.h"
#include "platform/physics3d/rigidbody.h"

namespace vantrel {

void KinenaticObj::Start() { StartRoutine(WaitForOutcome()); }

vt::Routine KinenaticObj::WaitForOutcome() {
  co_await vt::Until([] { return ItemUtil::IsDecided(); });
  if (auto* body = GetComponent<vt::Rigidbody>()) body->isKinematic = true;
}

}  // namespace vantrel
