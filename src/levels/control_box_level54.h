// ControlBoxLevel54: the boxes of level 54, pushed once all of them are free. After the rope
// check it waits until no body of `rbBoxes` is kinematic any more (however long that takes),
// then pushes each once with (-75, 0, 0).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vt {
class Rigidbody;
}

namespace vantrel {

class ControlBoxLevel54 : public vt::Component {
 public:
  static constexpr vt::Vec3 kForce{-75.0f, 0.0f, 0.0f};

  // ---- template fields ----
  std::vector<vt::Ref<vt::Rigidbody>> rbBoxes;  // the boxes; an empty list pushes nothing

  void Start() override;

 private:
  vt::Routine Run();
  // The rope check has happened and every box that is still there is free.
  bool Ready() const;
};

}  // namespace vantrel
