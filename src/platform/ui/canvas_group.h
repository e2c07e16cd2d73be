// CanvasGroup: alpha and interaction switches for a UI subtree. Alphas multiply down the tree;
// a group that is not interactable makes the buttons below it ignore presses; a group that does
// not block ray casts hides its subtree from them. ignoreParentGroups starts afresh below it.
#pragma once

#include "platform/core/component.h"
#include "platform/tween/color_target.h"

namespace vt {

class CanvasGroup : public Component, public ColorTarget {
 public:
  // Template fields.
  float alpha = 1.0f;  // 0..1
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Colour tweens animate the alpha only.
  Color GetTweenColor() const override { return {1.0f, 1.0f, 1.0f, alpha}; }
  void SetTweenColor(Color c) override { alpha = c.a; }
};

}  // namespace vt
