/*
 * Passes a 2D trigger contact with the player's tag on to the linked trap; there is no latch here,
 * so each new contact calls Active again.
 */
#include "levels/active_trap_laze_level99.h"

#include "items/tags.h"
#include "levels/trap_laze_level99.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"

namespace vantrel {

void ActiveTrapLazeLevel99::OnTriggerEnter2D(vt::Collider2D& other) {
  if (other.gameObject().CompareTag(Tags::kPlayer) && lazeLevel99) lazeLevel99->Active();
}

}  // namespace vantrel
