/*
 * Takes a rolling item from the rope check to its outcome. Start launches four routines that wait
 * for the same flag and then work independently: one judges the rope, one restores the core gear
 * colliders, and two adjust the rope ends. CheckFreeze locks those ends as soon as it sees the
 * check, and CheckKinematic changes one of them 0.151 s later. Meanwhile the trigger handler stops
 * the gears, switches the looks and reports the win or loss.
 */
#include "items/item_roll.h"

#include "game/pose.h"
#include "gears/gear.h"
#include "items/item_util.h"
#include "items/tags.h"
#include "platform/content/type_registry.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/rope/rope.h"
#include "linking/linked_point.h"
#include "linking/rope_controller.h"

namespace vantrel {

namespace {

// 1 ms after the rope controller frees the end away from the anchor (0.15 s), so this step
// always comes after that release.
constexpr float kKinematicDelay = 0.151f;
constexpr float kLoseDelay = 0.5f;

bool IsChecked() { return ItemUtil::RopeFlag(&RopeController::isCheckedRope); }

// The rope end is still part of the rope: it or an ancestor carries the rope component, or it
// has not been tied under a linked point (our rope ends live beside the rope object, not inside
// it; the roll link ties the anchored end under its point and leaves the moving end free).
bool InRope(const vt::GameObject& end) {
  return end.GetComponentInParent<vt::Rope>() != nullptr || end.GetComponentInParent<LinkedPoint>() == nullptr;
}

vt::Rigidbody* BodyOf(vt::GameObject* end) { return end != nullptr ? end->GetComponent<vt::Rigidbody>() : nullptr; }

}  // namespace

void ItemRoll::Start() {
  StartRoutine(CheckLose());
  for (const vt::Ref<vt::Collider>& c : listCoreGear) {
    if (c) c->SetEnabled(false);
  }
  StartRoutine(ShowCoreGear());
  StartRoutine(CheckFreeze());
  StartRoutine(CheckKinematic());
}

vt::Routine ItemRoll::CheckLose() {
  co_await vt::Until(IsChecked);
  co_await vt::Seconds(kLoseDelay);
  const RopeController* rope = ItemUtil::CurrentRope();
  if (rope == nullptr) co_return;
  const LinkedPoint* start = rope->startLinkedPoint.Get();
  const LinkedPoint* end = rope->endLinkedPoint.Get();
  // Two points of the same type lose even with a correct pairing. If either point is missing the
  // types are not compared, and the pairing alone decides.
  const bool sameType = start != nullptr && end != nullptr && start->linkedPointType == end->linkedPointType;
  if (sameType || !rope->correctPairing) ItemUtil::LoseWithPose(poseLose);
}

vt::Routine ItemRoll::ShowCoreGear() {
  co_await vt::Until(IsChecked);
  for (const vt::Ref<vt::Collider>& c : listCoreGear) {
    if (c) c->SetEnabled(true);
  }
}

vt::Routine ItemRoll::CheckFreeze() {
  co_await vt::Until(IsChecked);
  const RopeController* rope = ItemUtil::CurrentRope();
  if (rope == nullptr) co_return;
  vt::GameObject* ends[2] = {rope->backEndInit.Get(), rope->frontEndInit.Get()};
  auto lock = [&](vt::RigidbodyConstraints axis) {
    for (vt::GameObject* end : ends) {
      if (end == nullptr || !InRope(*end)) continue;
      // Plain assignment replaces the earlier constraints. With both options on, the y lock
      // overwrites the x lock, and the body ends up with y and rotation frozen once the last loop
      // has run.
      if (vt::Rigidbody* body = BodyOf(end)) body->constraints = axis;
    }
  };
  if (freezePosX) lock(vt::RigidbodyConstraints::FreezePositionX);
  if (freezePosY) lock(vt::RigidbodyConstraints::FreezePositionY);
  // Has to follow lock(), whose assignment would wipe the rotation flag; the OR here keeps the
  // position lock. Ends that InRope rejects are included as well.
  for (vt::GameObject* end : {rope->frontEndInit.Get(), rope->backEndInit.Get()}) {
    if (vt::Rigidbody* body = BodyOf(end)) body->constraints = body->constraints | vt::RigidbodyConstraints::FreezeRotation;
  }
}

vt::Routine ItemRoll::CheckKinematic() {
  co_await vt::Until(IsChecked);
  if (!isKinematicLinkedPoint) co_return;
  co_await vt::Seconds(kKinematicDelay);
  const RopeController* rope = ItemUtil::CurrentRope();
  if (rope == nullptr) co_return;
  // If the rope is anchored by its front end, the back end is the one away from the anchor, and
  // the other way round.
  vt::GameObject* away = rope->isAnchorByFrontEnd ? rope->backEndInit.Get() : rope->frontEndInit.Get();
  if (vt::Rigidbody* body = BodyOf(away)) body->isKinematic = true;
}

void ItemRoll::OnTriggerEnter2D(vt::Collider2D& other) { HandleTrigger(other); }

void ItemRoll::SwitchLooks() {
  // Both looks are needed: with only `before` set, hiding it would leave nothing to see, so
  // nothing is changed.
  if (!before || !after) return;
  before->SetActive(false);
  after->SetActive(true);
}

void ItemRoll::HandleTrigger(vt::Collider2D& other) {
  vt::GameObject& zone = other.gameObject();
  if (zone.CompareTag(Tags::kStopRoll)) {
    // Switched off so that a later contact does not stop the gears again.
    zone.SetActive(false);
    for (const vt::Ref<Gear>& g : listGear) {
      if (g) g->SetMotorEnabled(false);
    }
    for (const vt::Ref<Gear>& g : listGear) {
      if (vt::Rigidbody2D* body = g ? g->GetComponent<vt::Rigidbody2D>() : nullptr) {
        // With its motor off a gear could still be turned by other bodies, so its rotation is
        // frozen too. Empty entries and gears without a 2D body are skipped.
        body->constraints = vt::kFreezeRotation;
      }
    }
    // Set after the gears are stopped, so a script waiting for it finds their motors already off.
    doneRoll = true;
  }
  // allowCheckCollider guards only the two outcome zones; "StopRoll" works without it.
  if (zone.CompareTag(Tags::kBoxWin) && allowCheckCollider) {
    SwitchLooks();
    zone.SetActive(false);
    ItemUtil::Win();
  }
  if (zone.CompareTag(Tags::kBoxLose) && allowCheckCollider) {
    SwitchLooks();
    ItemUtil::LoseWithPose(poseLose);
  }
}

// A friend of ItemRoll, because `before` and `after` are private and pointers to them could not be
// formed elsewhere. A new template field has to be added to this list to be set by name.
void RegisterItemRollType(vt::TypeRegistry& registry) {
  registry.Register<ItemRoll>("ItemRoll")
      .Field("poseLose", &ItemRoll::poseLose)
      .Field("listGear", &ItemRoll::listGear)
      .Field("listCoreGear", &ItemRoll::listCoreGear)
      .Field("freezePosX", &ItemRoll::freezePosX)
      .Field("freezePosY", &ItemRoll::freezePosY)
      .Field("isKinematicLinkedPoint", &ItemRoll::isKinematicLinkedPoint)
      .Field("doneRoll", &ItemRoll::doneRoll)
      .Field("before", &ItemRoll::before)
      .Field("after", &ItemRoll::after)
      .Field("allowCheckCollider", &ItemRoll::allowCheckCollider);
}

}  // namespace vantrel
