// CanvasScaler: how a root canvas scales with the screen. With ScaleWithScreenSize the canvas
// is laid out for referenceResolution and scaled by matching the screen's width (match 0), its
// height (match 1) or a blend in between (the blend is taken on a logarithmic scale, so 0.5
// is the geometric mean of the two scales); Expand and Shrink pick the smaller or the larger.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vt {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
 public:
  // Template fields.
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{720.0f, 1280.0f};  // canvas units the layout is made for
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;  // 0 = match width, 1 = match height
  float scaleFactor = 1.0f;         // ConstantPixelSize: screen pixels per canvas unit
  float referencePixelsPerUnit = 100.0f;

  // Screen pixels per canvas unit for a screen of this size.
  float ScaleFor(Vec2 screenSize) const;
};

}  // namespace vt
