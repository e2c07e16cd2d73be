// Font and text layout values shared by the text drawing of the renderer and the UI text label.
#pragma once

#include <string>

namespace vt {

// Where a block of text sits in its box; wrapped lines are aligned the same way horizontally.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A TrueType font file. An empty path means the game's default font (RenderSettings::fontPath).
struct Font {
  std::string path;
  bool operator==(const Font&) const = default;
};

// 0 = left, 1 = centre, 2 = right; 0 = upper, 1 = middle, 2 = lower.
inline int HorizontalIndex(TextAnchor a) { return static_cast<int>(a) % 3; }
inline int VerticalIndex(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace vt
