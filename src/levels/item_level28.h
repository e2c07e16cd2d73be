// ItemLevel28: the check zone of level 28. The first object tagged "Level28Check" to reach it
// (3D trigger) starts a check 0.5 s later: when the player's rope links the level's winning
// pair, the picture swaps from `before` to `after`. Later contacts do nothing.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
class Collider;
class GameObject;
}  // namespace vt

namespace vantrel {

class ItemLevel28 : public vt::Component {
 public:
  static constexpr float kCheckSeconds = 0.5f;

  // ---- template fields ----
  vt::Ref<vt::GameObject> before;
  vt::Ref<vt::GameObject> after;

  // ---- runtime state ----
  bool isCheck = false;  // the check has been started

  void ShowAfter();

  void OnTriggerEnter(vt::Collider& other) override;
};

}  // namespace vantrel
