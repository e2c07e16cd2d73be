// BallMachineLevel78: the machine of level 78 that fires ten balls. Its starter (an object
// tagged "Level78ActiveBallMachine", 2D trigger) switches it on once. Every 0.5 s it then
// fires a copy of `ballTemplate` under itself (a 3D body set free, carrying an
// `ItemBallLevel78` that loses with the machine's `poseLose`), until ten are out or the level
// has an outcome. Two and a half seconds after the tenth ball, a level still open is lost with
// `poseLose`: 7.5 s after the start.
#pragma once

#include "platform/content/template_asset.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vt {
class Collider2D;
class Rigidbody;
}  // namespace vt

namespace vantrel {

class ItemBallLevel78;
class Pose;

class BallMachineLevel78 : public vt::Component {
 public:
  static constexpr int kBalls = 10;
  static constexpr float kFireSeconds = 0.5f;   // between the start or a ball and the next ball
  static constexpr float kGiveUpSeconds = 2.0f; // after the last wait with ten balls out

  // ---- template fields ----
  vt::TemplateAsset ballTemplate;  // a ball with a 3D rigid body and an ItemBallLevel78 (required)
  vt::Ref<Pose> poseLose;

  // ---- runtime state ----
  vt::Ref<vt::Rigidbody> rbBall;       // the last ball's body
  vt::Ref<ItemBallLevel78> itemBall;   // the last ball's component
  bool isDetected = false;             // the machine has been switched on
  int count = 0;                       // balls fired

  void OnTriggerEnter2D(vt::Collider2D& other) override;

 private:
  vt::Routine Firing();
  // Fires one ball; false (after one error line) when the template is not a ball.
  bool Fire();
};

}  // namespace vantrel
