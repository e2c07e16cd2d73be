// TweenPath: a polyline or Catmull-Rom curve through points, walked at constant speed by the
// fraction of its length. Path tweens build one from the mover's start position and their points.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/tween/tween_def.h"

namespace vt {

class TweenPath {
 public:
  TweenPath() = default;
  TweenPath(std::vector<Vec3> points, PathType type);

  // Point at `fraction` (clamped to 0..1) of the length; the first point for an empty length.
  Vec3 Evaluate(float fraction) const;
  // Unit direction of travel at `fraction`; zero where the path does not move.
  Vec3 Direction(float fraction) const;

  float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
  const std::vector<Vec3>& points() const { return points_; }

 private:
  Vec3 Raw(size_t segment, float u) const;  // point at parameter u of one segment

  std::vector<Vec3> points_;
  PathType type_ = PathType::Linear;
  int samplesPerSegment_ = 1;
  std::vector<float> cumulative_;  // arc length at each sample, starting with 0
};

}  // namespace vt
