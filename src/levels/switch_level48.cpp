/*
 * A routine started on the first frame waits for the rope check and a short delay, then reads
 * which end is the anchor and sets both ends once. The win trigger works independently of it.
 */
#include "levels/switch_level48.h"

#include "items/item_util.h"
#include "items/tags.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "linking/rope_controller.h"

namespace vantrel {

void SwitchLevel48::Start() { StartRoutine(Run()); }

vt::Routine SwitchLevel48::Run() {
  co_await vt::Until([] { return ItemUtil::RopeFlag(&RopeController::isCheckedRope); });
  co_await vt::Seconds(kDelaySeconds);
  // Fetched after the waits, so the rope current at this moment is used; with none the routine
  // ends.
  RopeController* rope = ItemUtil::CurrentRope();
  if (rope == nullptr) co_return;
  if (rope->isAnchorByFrontEnd) {
    Freeze(rope->backEndInit.Get(), rope->frontEndInit.Get());
  } else {
    Freeze(rope->frontEndInit.Get(), rope->backEndInit.Get());
  }
}

// Each object and component is checked by itself, so an end without a body still gets its collider
// changed. The held end's body is left as it is.
void SwitchLevel48::Freeze(vt::GameObject* frozen, vt::GameObject* held) {
  if (frozen != nullptr) {
    if (auto* body = frozen->GetComponent<vt::Rigidbody>()) body->isKinematic = true;
    if (auto* collider = frozen->GetComponent<vt::Collider>()) collider->isTrigger = true;
  }
  if (held != nullptr) {
    if (auto* collider = held->GetComponent<vt::Collider>()) collider->isTrigger = false;
  }
}

void SwitchLevel48::OnTriggerEnter2D(vt::Collider2D& other) {
  if (other.gameObject().CompareTag(Tags::kBoxWin)) ItemUtil::Win();
}

}  // namespace vantrel
