/*
 * Shoots the arrow once the rolling item is done, then turns contact with the win zone into a
 * timed chain: the cord's look first, then stop, hide and win.
 */
#include "levels/arrow_level44.h"

#include "base/task_util.h"
#include "items/item_roll.h"
#include "items/item_util.h"
#include "items/tags.h"
#include "levels/bowstring_level44.h"
#include "levels/cordage_level44.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace vantrel {

void ArrowLevel44::Start() {
  rb = GetComponent<vt::Rigidbody2D>();
  StartRoutine(Run());
}

vt::Routine ArrowLevel44::Run() {
  // An unset itemRoll never satisfies this wait, so the arrow would stay unshot.
  co_await vt::Until([this] { return itemRoll && itemRoll->doneRoll; });
  if (rb) {
    // The body must be dynamic before the push, since a force does not move a 2D body of another
    // type.
    rb->bodyType = vt::RigidbodyType2D::Dynamic;
    rb->AddForce({force.x, force.y});
  }
  if (bowstring) bowstring->ShowWin();
}

void ArrowLevel44::OnTriggerEnter2D(vt::Collider2D& other) {
  if (!other.gameObject().CompareTag(Tags::kBoxWin)) return;
  vt::Ref<CordageLevel44> cordage = other.gameObject().GetComponent<CordageLevel44>();
  // The waits are nested, so they add up: with contact at 0 s the cord changes at 0.25 s and the
  // win comes at 0.75 s.
  TaskUtil::Delay(*this, [this, cordage] {
    if (cordage) cordage->ShowWin();
    TaskUtil::Delay(*this, [this] {
      if (rb) rb->bodyType = vt::RigidbodyType2D::Kinematic;
      gameObject().SetActive(false);
      ItemUtil::Win();
    }, kWinSeconds);
  }, kCordSeconds);
}

}  // namespace vantrel
