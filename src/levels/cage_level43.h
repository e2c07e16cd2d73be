// CageLevel43: one of the two cages of level 43, which must both arrive. Each time a cage meets
// "BoxWin" (2D trigger) it marks itself and checks 2 s later: with its partner marked too the
// level is won, otherwise it is lost with the partner's `poseLose` (the late cage's picture).
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
class Collider2D;
class Transform;
}  // namespace vt

namespace vantrel {

class Pose;

class CageLevel43 : public vt::Component {
 public:
  // Seconds from a cage's arrival to its check of the partner.
  static constexpr float kCheckSeconds = 2.0f;

  // ---- template fields ----
  vt::Ref<Pose> poseLose;                 // shown when this cage is the one that did not arrive
  vt::Ref<CageLevel43> cagePartner;       // the other cage (required)
  vt::Ref<vt::Transform> backend;         // kept for the level's layout; read by nothing

  // ---- runtime state ----
  bool isDetectWin = false;  // this cage has reached its win zone

  void OnTriggerEnter2D(vt::Collider2D& other) override;
};

}  // namespace vantrel
