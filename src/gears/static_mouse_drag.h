// StaticMouseDrag: while the pointer is held, one chosen 2D body (kinematic for the while)
// follows it every physics step; on release it is dynamic again.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
class Rigidbody2D;
}

namespace vantrel {

class StaticMouseDrag : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<vt::Rigidbody2D> body;  // the body that follows the pointer

  vt::Rigidbody2D* connected() const { return connectedBody.Get(); }

  void Update() override;
  void FixedUpdate() override;

 private:
  vt::Ref<vt::Rigidbody2D> connectedBody;
};

}  // namespace vantrel
