/*
 * Settles the fate of a pair when one item enters a lose or win zone. The trigger handler combines
 * the rope's pairing with the partner's `falling` flag, which the base class sets, and picks the
 * lose picture, the looks and the result from them. An item with no partner is treated as if the
 * partner were still holding.
 */
#include "items/item_pull_couple.h"

#include "items/item_util.h"
#include "items/tags.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/collider2d.h"
#include "platform/render/renderer.h"
#include "linking/rope_controller.h"

namespace vantrel {

namespace {

// Switches off the item's collider and its normal look (the caller has checked objBe).
void HideNormalLook(ItemPullCouple& item) {
  if (auto* collider = item.GetComponent<vt::Collider2D>()) collider->SetEnabled(false);
  item.objBe->SetEnabled(false);
}

}  // namespace

void ItemPullCouple::ShowSaved(ItemPullCouple* item) {
  if (item == nullptr || !item->objBe) return;
  HideNormalLook(*item);
  if (item->objWin) item->objWin->SetActive(true);
}

bool ItemPullCouple::PartnerFalling() const { return partner && partner->falling; }

void ItemPullCouple::OnTriggerEnter2D(vt::Collider2D& other) {
  const vt::GameObject& zone = other.gameObject();
  const bool correct = ItemUtil::RopeFlag(&RopeController::correctPairing);

  if (zone.CompareTag(Tags::kBoxLose)) {
    // A correct pairing makes this zone harmless, unless loseToWin is set: then the drop itself is
    // the goal and the pairing is not asked.
    if (!loseToWin && correct) return;
    gameObject().SetActive(false);
    if (PartnerFalling()) {
      partner->gameObject().SetActive(false);
      ItemUtil::LoseWithPose(poseLoseGeneral);
    } else {
      // Stored before the branch because Lose() is given no picture.
      ItemUtil::StorePoseLose(poseLose);
      ShowSaved(partner.Get());
      if (loseToWin) {
        ItemUtil::Win();
      } else {
        ItemUtil::Lose();
      }
    }
  }
  if (zone.CompareTag(Tags::kBoxLose2)) {
    if (PartnerFalling()) {
      ItemUtil::LoseWithPose(poseLoseGeneral);
    } else if (loseToWin) {
      ItemUtil::StorePoseLose(poseLose2);
      // Unlike ShowSaved, this hides the partner's normal look without showing objWin.
      if (ItemPullCouple* p = partner.Get(); p != nullptr && p->objBe) HideNormalLook(*p);
      ItemUtil::Win();
    } else {
      ItemUtil::StorePoseLose(poseLose2);
      ShowSaved(partner.Get());
      ItemUtil::Lose();
    }
  }
  if (zone.CompareTag(Tags::kBoxWin) && correct) {
    ShowSaved(this);
    ShowSaved(partner.Get());
    ItemUtil::Win();
  }
}

}  // namespace vantrel
