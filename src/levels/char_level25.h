// CharLevel25: a character of level 25 that falls when the rope is wrong: half a second after
// the rope check, without the winning pair, its own 2D body turns dynamic. Its 2D trigger
// zones: "BoxWin" wins, "BoxLose" loses with `poseLose`.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vt {
class Collider2D;
class Rigidbody2D;
}  // namespace vt

namespace vantrel {

class Pose;

class CharLevel25 : public vt::Component {
 public:
  static constexpr float kDelaySeconds = 0.5f;  // after the rope check

  // ---- template fields ----
  vt::Ref<Pose> poseLose;
  vt::Ref<CharLevel25> partner;  // the level's other character; read by nothing

  // ---- runtime state ----
  vt::Ref<vt::Rigidbody2D> rb;  // its own 2D body, taken on the first frame

  void Start() override;
  void OnTriggerEnter2D(vt::Collider2D& other) override;

 private:
  vt::Routine Run();
};

}  // namespace vantrel
