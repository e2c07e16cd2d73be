// CharLevel26: the character of level 26. A "BoxWin" zone (2D trigger) swaps its picture from
// `before` to `win` and wins; a "BoxLose" zone loses with `poseLose`.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
class Collider2D;
class GameObject;
}  // namespace vt

namespace vantrel {

class Pose;

class CharLevel26 : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<Pose> poseLose;
  vt::Ref<vt::GameObject> before;  // the look while playing; may be empty
  vt::Ref<vt::GameObject> win;     // the look once it is home; may be empty

  void OnTriggerEnter2D(vt::Collider2D& other) override;
};

}  // namespace vantrel
