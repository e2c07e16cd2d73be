// ScaleScreen: widens the camera's view on screens narrower than the 9:16 portrait the levels
// are designed for, so the designed width stays visible; wider screens keep the designed size.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
class Camera;
}

namespace vantrel {

class ScaleScreen : public vt::Component {
 public:
  // Width / height of the screen the levels are designed for.
  static constexpr float kDesignAspect = 0.5625f;

  // Sets the size of the camera on this object once, when created.
  void Awake() override;

 private:
  vt::Ref<vt::Camera> c;  // the camera on this object
};

}  // namespace vantrel
