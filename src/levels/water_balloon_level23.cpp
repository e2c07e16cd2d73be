/*
 * Start holds the balloon still and hands its body and collider to the shared throw routine, which
 * releases both. The two balloons then meet through their `partner` references and win flags.
 */
#include "levels/water_balloon_level23.h"

#include "items/item_util.h"
#include "items/tags.h"
#include "levels/thrown_body.h"
#include "platform/core/game_object.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"

namespace vantrel {

void WaterBalloonLevel23::Start() {
  rb = GetComponent<vt::Rigidbody>();
  mesh = GetComponent<vt::Collider>();
  // Both holds are set before the routine starts, since the routine is what undoes them.
  if (rb) rb->isKinematic = true;
  if (mesh) mesh->SetEnabled(false);
  StartRoutine(ThrownBody::Throw(rb, mesh, kDelaySeconds, kForce));
}

void WaterBalloonLevel23::OnTriggerEnter(vt::Collider& other) {
  const vt::GameObject& zone = other.gameObject();
  if (zone.CompareTag(Tags::kBoxWin)) {
    isDetectWin = true;
    // The first to arrive finds its partner's flag false and just leaves its own set; the second
    // finds it true and wins.
    if (partner && partner->isDetectWin) ItemUtil::Win();
  } else if (zone.CompareTag(Tags::kBoxLose)) {
    gameObject().SetActive(false);
    ItemUtil::LoseWithPose(poseLose1);
  } else if (zone.CompareTag(Tags::kBoxLose2)) {
    gameObject().SetActive(false);
    ItemUtil::LoseWithPose(poseLose2);
  }
}

}  // namespace vantrel
