/*
 * Holds a body still, hands it to a shared throw routine, and lets the zones it meets decide the
 * level.
 */
#include "levels/item_pan_level66.h"

#include "items/item_util.h"
#include "items/tags.h"
#include "levels/thrown_body.h"
#include "platform/core/game_object.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"

namespace vantrel {

void ItemPanLevel66::Start() {
  rb = GetComponent<vt::Rigidbody>();
  mesh = GetComponent<vt::Collider>();
  // Body and collider must be fetched and held before the throw starts, because the routine
  // receives these refs as arguments.
  if (rb) rb->isKinematic = true;
  if (mesh) mesh->SetEnabled(false);
  StartRoutine(ThrownBody::Throw(rb, mesh, kDelaySeconds, kForce));
}

void ItemPanLevel66::OnTriggerEnter(vt::Collider& other) {
  const vt::GameObject& zone = other.gameObject();
  if (zone.CompareTag(Tags::kBoxWin)) {
    ItemUtil::Win();
  } else if (zone.CompareTag(Tags::kBoxLose)) {
    gameObject().SetActive(false);
    ItemUtil::LoseWithPose(poseLose);
  }
}

}  // namespace vantrel
