// LineRenderer: a polyline through its points, of a width that runs from startWidth to endWidth
// and a colour that runs from startColor to endColor along its length, with mitred corners.
#pragma once

#include <vector>

#include "platform/render/renderer.h"

namespace vt {

class LineRenderer : public Renderer {
 public:
  // Template fields.
  std::vector<Vec3> positions;   // world points, or local ones when !useWorldSpace
  float startWidth = 1.0f;       // world units at the first point
  float endWidth = 1.0f;         // world units at the last point
  float widthMultiplier = 1.0f;  // scales both widths
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool useWorldSpace = true;
  bool loop = false;  // join the last point back to the first

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Resizes the point list (new points at the origin).
  void SetPositionCount(int count);
  // Out-of-range indices are ignored (read as the origin).
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }

  float SortDepth() const override;
  void Render(DrawContext& ctx, const CameraView& view) override;
};

}  // namespace vt
