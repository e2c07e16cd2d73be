// ItemDetection: a general-purpose zone reactor on a body: "BoxLose" loses with `poseLose`,
// "BoxLose2" with `poseLose2`, "BoxWin" wins.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
class Collider2D;
}

namespace vantrel {

class Pose;

class ItemDetection : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<Pose> poseLose;
  vt::Ref<Pose> poseLose2;

  void OnTriggerEnter2D(vt::Collider2D& other) override;
};

}  // namespace vantrel
