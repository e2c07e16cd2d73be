// Text: a UI text label. The string is drawn in its rectangle with the font at fontSize canvas
// units (rasterised at the size it shows on screen, so it stays sharp when the canvas scales),
// aligned by `alignment`, and wrapped at the rectangle's width unless told to overflow.
#pragma once

#include <string>

#include "platform/render/font.h"
#include "platform/ui/graphic.h"

namespace vt {

enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Graphic {
 public:
  Text() { color = Color{0.196f, 0.196f, 0.196f, 1.0f}; }

  // Template fields.
  std::string text;
  Font font;          // empty: the default font
  int fontSize = 14;  // canvas units (> 0)
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;

  void DrawGraphic(DrawContext& ctx, float alpha) override;
};

}  // namespace vt
