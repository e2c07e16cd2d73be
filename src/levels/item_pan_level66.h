// ItemPanLevel66: the pan of level 66 (3D), held still (kinematic, collider off) until half a
// second after the rope check, then set free and pushed with (-250, 150, 0). Its 3D trigger
// zones: "BoxWin" wins, "BoxLose" hides it and loses with `poseLose`.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vt {
class Collider;
class Rigidbody;
}  // namespace vt

namespace vantrel {

class Pose;

class ItemPanLevel66 : public vt::Component {
 public:
  static constexpr float kDelaySeconds = 0.5f;  // after the rope check
  static constexpr vt::Vec3 kForce{-250.0f, 150.0f, 0.0f};

  // ---- template fields ----
  vt::Ref<Pose> poseLose;

  // ---- runtime state ----
  vt::Ref<vt::Rigidbody> rb;    // its own 3D body, taken on the first frame
  vt::Ref<vt::Collider> mesh;   // its own 3D (mesh) collider, off until the throw

  void Start() override;
  void OnTriggerEnter(vt::Collider& other) override;
};

}  // namespace vantrel
