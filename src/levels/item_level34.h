// ItemLevel34: level 34's propeller, which starts after the rope check: its tween animation
// plays and its collider comes on. The body carrying this script wins in "BoxWin" (2D trigger),
// pausing the propeller first.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vt {
class Collider;
class Collider2D;
class TweenPreset;
}  // namespace vt

namespace vantrel {

class ItemLevel34 : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<vt::TweenPreset> propeller;  // the propeller's turn, set up in the template (not autoplay)
  vt::Ref<vt::Collider> colPropeller;  // the propeller's 3D (mesh) collider, off in the template

  void Start() override;
  void OnTriggerEnter2D(vt::Collider2D& other) override;

 private:
  vt::Routine Run();
};

}  // namespace vantrel
