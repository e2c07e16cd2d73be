// WaterBalloonLevel23: one of the two water balloons of level 23 (3D), which must both arrive.
// Held still until half a second after the rope check, then set free and pushed with
// (300, 250, 0). Its 3D trigger zones: "BoxWin" marks it, and the second balloon to arrive
// wins; "BoxLose" hides it and loses with `poseLose1`, "BoxLose2" with `poseLose2`.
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

class WaterBalloonLevel23 : public vt::Component {
 public:
  static constexpr float kDelaySeconds = 0.5f;  // after the rope check
  static constexpr vt::Vec3 kForce{300.0f, 250.0f, 0.0f};

  // ---- template fields ----
  vt::Ref<Pose> poseLose1;
  vt::Ref<Pose> poseLose2;
  vt::Ref<WaterBalloonLevel23> partner;  // the other balloon (required)

  // ---- runtime state ----
  bool isDetectWin = false;     // this balloon has reached a win zone
  vt::Ref<vt::Rigidbody> rb;    // its own 3D body, taken on the first frame
  vt::Ref<vt::Collider> mesh;   // its own 3D (mesh) collider, off until the throw

  void Start() override;
  void OnTriggerEnter(vt::Collider& other) override;
};

}  // namespace vantrel
