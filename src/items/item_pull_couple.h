// ItemPullCouple: one of two pulled items whose outcome depends on the other. Dropping into a
// lose zone while the partner still holds loses (or, with `loseToWin`, wins) and shows the
// partner saved; if both are falling the level is lost with the pair's own picture.
#pragma once

#include "items/item_pull.h"

namespace vt {
class Collider2D;
class GameObject;
class Renderer;
}  // namespace vt

namespace vantrel {

class ItemPullCouple : public ItemPull {
 public:
  // ---- template fields ----
  vt::Ref<ItemPullCouple> partner;   // the other item of the pair (each names the other)
  vt::Ref<vt::Renderer> objBe;       // normal look; may be empty
  vt::Ref<vt::GameObject> objWin;    // saved look
  vt::Ref<Pose> poseLoseGeneral;     // lose picture when both items are falling
  vt::Ref<Pose> poseLose2;           // lose picture for a "BoxLose2" zone
  bool loseToWin = false;            // dropping into "BoxLose" (or "BoxLose2" while the partner holds) wins

  void OnTriggerEnter2D(vt::Collider2D& other) override;

 private:
  // Shows `item` saved: its collider off, its normal look hidden, its saved look shown. An item
  // without a normal look is left as it is.
  static void ShowSaved(ItemPullCouple* item);
  bool PartnerFalling() const;
};

}  // namespace vantrel
