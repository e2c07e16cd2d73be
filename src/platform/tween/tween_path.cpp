/*
 * Turns a list of points into a path that can be sampled by distance travelled. The constructor
 * walks the points once and stores the running length at each sample; Evaluate searches that table
 * and maps the distance back to a segment and its parameter, which Raw turns into a position. The
 * table and the points must stay in step, so neither changes after construction.
 */
#include "platform/tween/tween_path.h"

#include <algorithm>

namespace vt {

namespace {

// Curved segments are measured by this many chords each; enough for hand-drawn paths.
constexpr int kCurveSamples = 16;

Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
  float u2 = u * u;
  float u3 = u2 * u;
  return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
         0.5f;
}

}  // namespace

TweenPath::TweenPath(std::vector<Vec3> points, PathType type) : points_(std::move(points)), type_(type) {
  samplesPerSegment_ = type_ == PathType::CatmullRom ? kCurveSamples : 1;
  if (points_.empty()) return;
  cumulative_.push_back(0.0f);
  Vec3 previous = points_.front();
  // A single point skips this loop and leaves a total length of 0, which Evaluate answers with
  // that point.
  for (size_t s = 0; s + 1 < points_.size(); ++s) {
    for (int i = 1; i <= samplesPerSegment_; ++i) {
      Vec3 p = Raw(s, static_cast<float>(i) / static_cast<float>(samplesPerSegment_));
      cumulative_.push_back(cumulative_.back() + Vec3::Distance(previous, p));
      previous = p;
    }
  }
}

Vec3 TweenPath::Raw(size_t segment, float u) const {
  const Vec3& a = points_[segment];
  const Vec3& b = points_[segment + 1];
  if (type_ == PathType::Linear) return Vec3::Lerp(a, b, u);
  // The end points stand in for the missing neighbours, so the curve starts and ends on them.
  const Vec3& before = segment > 0 ? points_[segment - 1] : a;
  const Vec3& after = segment + 2 < points_.size() ? points_[segment + 2] : b;
  return CatmullRom(before, a, b, after, u);
}

Vec3 TweenPath::Evaluate(float fraction) const {
  if (points_.empty()) return {};
  if (points_.size() == 1 || length() <= 0.0f) return points_.front();
  float target = Clamp01(fraction) * length();
  // First sample at or past the target distance.
  auto it = std::lower_bound(cumulative_.begin() + 1, cumulative_.end(), target);
  if (it == cumulative_.end()) return points_.back();
  size_t sample = static_cast<size_t>(it - cumulative_.begin());  // 1-based within the walk
  float before = cumulative_[sample - 1];
  float span = *it - before;
  // The span is zero only at the very start, when the first points coincide.
  float local = span > 0.0f ? (target - before) / span : 0.0f;
  // With 16 samples per segment, sample 20 falls in segment 1 at inSegment 3, so u is (3 + local)
  // / 16.
  size_t segment = (sample - 1) / static_cast<size_t>(samplesPerSegment_);
  int inSegment = static_cast<int>((sample - 1) % static_cast<size_t>(samplesPerSegment_));
  float u = (static_cast<float>(inSegment) + local) / static_cast<float>(samplesPerSegment_);
  return Raw(segment, u);
}

Vec3 TweenPath::Direction(float fraction) const {
  constexpr float kStep = 0.001f;
  float f = Clamp01(fraction);
  // Near either end one side is clamped, so the difference becomes one-sided instead of vanishing.
  float a = std::max(0.0f, f - kStep);
  float b = std::min(1.0f, f + kStep);
  return (Evaluate(b) - Evaluate(a)).Normalized();
}

}  // namespace vt
