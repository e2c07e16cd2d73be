// MouseDrag2D: lets the pointer pull a 2D body about on a spring. A press on a collider with a
// body grips it (at its gear's or body's centre, or at the pressed point), the body is slowed
// (linear drag 10) and a line is drawn from the pointer to the grip; a release lets go (the body
// then has gravity scale 1 and its old drag). Needs a LineRenderer on its own object.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vt {
class LineRenderer;
class Rigidbody2D;
class SpringJoint2D;
}  // namespace vt

namespace vantrel {

class MouseDrag2D : public vt::Component {
 public:
  // ---- template fields ----
  bool attachToCenterOfMass = true;  // grip at the body's (or gear's) centre, not the pressed point

  static constexpr float lineWidth = 0.01f;  // line width per unit of the camera's orthographic size

  // The body being dragged (none when idle).
  vt::Rigidbody2D* connected() const { return connectedBody.Get(); }

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void SetLinePositions(vt::Vec3 pos1, vt::Vec3 pos2);
  bool PointerWorld(vt::Vec2& out) const;

  vt::Ref<vt::Rigidbody2D> connectedBody;
  float oldDrag = 0.0f;
  vt::Ref<vt::LineRenderer> C_LR;
  vt::Ref<vt::SpringJoint2D> C_SP2D;
};

}  // namespace vantrel
