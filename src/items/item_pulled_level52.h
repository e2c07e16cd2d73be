// ItemPulledLevel52: the pulled item of level 52. Its lose zones lose whatever the pairing
// ("BoxLose" 0.25 s after the contact, "BoxLose2" at once); "BoxWin" wins with a correct pairing.
#pragma once

#include "items/item_pull.h"

namespace vt {
class Collider2D;
}

namespace vantrel {

class ItemPulledLevel52 : public ItemPull {
 public:
  static constexpr float kBoxLoseDelaySeconds = 0.25f;
  static constexpr float kHideDelaySeconds = 0.01f;

  // ---- template fields ----
  vt::Ref<Pose> poseLose2;  // lose picture for a "BoxLose2" zone

  void OnTriggerEnter2D(vt::Collider2D& other) override;
};

}  // namespace vantrel
