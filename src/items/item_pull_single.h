// ItemPullSingle: a pulled item on its own. It may drop together with its linked point and rope
// end when the rope is laid straight, wins in a "BoxWin" zone with a correct pairing, and loses
// in "BoxLose" (0.25 s after the contact) or "BoxLose2" (at once) without one.
#pragma once

#include "items/item_pull.h"

namespace vt {
class Collider2D;
class GameObject;
class Transform;
}  // namespace vt

namespace vantrel {

class ItemPullSingle : public ItemPull {
 public:
  // Seconds from a "BoxLose" contact to the loss, and from a "BoxLose2" loss to the item vanishing.
  static constexpr float kBoxLoseDelaySeconds = 0.25f;
  static constexpr float kHideDelaySeconds = 0.01f;

  // ---- template fields ----
  vt::Ref<Pose> poseLose2;                     // lose picture for a "BoxLose2" zone
  vt::Ref<vt::Transform> posLinkedPointFalling;  // where the carrying rope end goes on "BoxLose2"
  bool byFrontEnd = false;  // the rope end that carries the item: true front, false back

  // ---- lifecycle ----
  void Start() override;
  void OnTriggerEnter2D(vt::Collider2D& other) override;

 private:
  vt::Routine FallingWithLinkedPoint();
  // Frees `end` (a rope end object) so it drops with the item it carries.
  static void ReleaseEnd(vt::GameObject& end);
};

}  // namespace vantrel
