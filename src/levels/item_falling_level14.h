// ItemFallingLevel14: the item of level 14 (3D), held (kinematic, collider off) until the rope
// check, then dropped. Its win picture waits for the extra condition of the anchored item
// (`extraCodition`, which holds while the level is not lost 2 s after it is asked): 0.75 s
// after it holds, `objBe` gives way to `objWin`. A "BoxLose" zone (3D trigger) stops it, shows
// `objLose` and loses with `poseLose` — unless the level is already won.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vt {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace vt

namespace vantrel {

class ItemAnchorExtraCodition;
class Pose;

class ItemFallingLevel14 : public vt::Component {
 public:
  static constexpr float kShowWinSeconds = 0.75f;  // after the extra condition holds

  // ---- template fields ----
  vt::Ref<Pose> poseLose;
  vt::Ref<vt::Rigidbody> rb;                       // required
  vt::Ref<vt::Collider> col;                       // required
  vt::Ref<vt::GameObject> objBe;                   // the look while falling
  vt::Ref<vt::GameObject> objWin;                  // the won look
  vt::Ref<vt::GameObject> objLose;                 // the lost look
  vt::Ref<ItemAnchorExtraCodition> extraCodition;  // required

  void Start() override;
  void OnTriggerEnter(vt::Collider& other) override;

 private:
  vt::Routine Run();
};

}  // namespace vantrel
