/*
 * Turns local bone poses into skeleton-space transforms. The constructor leaves the skeleton in
 * its setup pose with transforms built; after any later change to the poses, UpdateWorldTransforms
 * must run before boneTransform reflects it.
 */
#include "platform/anim/skeleton.h"

#include <cmath>

namespace vt {

// Scales first, then rotates, then moves: 90 degrees with scale (2, 1) takes (1, 0) to (0, 2) plus
// the position.
Affine2 Affine2::FromPose(Vec2 position, float rotationDeg, Vec2 scale) {
  float r = rotationDeg * kDegToRad;
  float cs = std::cos(r);
  float sn = std::sin(r);
  Affine2 m;
  m.a = cs * scale.x;
  m.b = -sn * scale.y;
  m.c = sn * scale.x;
  m.d = cs * scale.y;
  m.tx = position.x;
  m.ty = position.y;
  return m;
}

Affine2 Affine2::operator*(const Affine2& o) const {
  Affine2 m;
  m.a = a * o.a + b * o.c;
  m.b = a * o.b + b * o.d;
  m.c = c * o.a + d * o.c;
  m.d = c * o.b + d * o.d;
  m.tx = a * o.tx + b * o.ty + tx;
  m.ty = c * o.tx + d * o.ty + ty;
  return m;
}

float Affine2::rotation() const { return std::atan2(c, a) * kRadToDeg; }

Vec2 Affine2::scale() const {
  float sx = std::sqrt(a * a + c * c);
  float det = a * d - b * c;
  // Dividing the determinant by the x length keeps the sign: scale (2, -3) has determinant -6 and
  // gives -3. A mirrored x also shows up as a negative y.
  float sy = sx > 1e-9f ? det / sx : std::sqrt(b * b + d * d);
  return {sx, sy};
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  poses_.resize(data_->bones().size());
  slots_.resize(data_->slots().size());
  world_.resize(data_->bones().size());
  SetToSetupPose();
  UpdateWorldTransforms();
}

void Skeleton::SetToSetupPose() {
  const auto& bones = data_->bones();
  for (size_t i = 0; i < bones.size(); ++i) poses_[i] = {bones[i].position, bones[i].rotation, bones[i].scale};
  const auto& slots = data_->slots();
  for (size_t i = 0; i < slots.size(); ++i) slots_[i] = {slots[i].sprite, slots[i].color};
}

void Skeleton::UpdateWorldTransforms() {
  const auto& bones = data_->bones();
  for (size_t i = 0; i < bones.size(); ++i) {
    Affine2 local = Affine2::FromPose(poses_[i].position, poses_[i].rotation, poses_[i].scale);
    int parent = bones[i].parent;
    // The parent's entry is already fresh because Parse accepts only parents listed earlier.
    world_[i] = parent < 0 ? local : world_[static_cast<size_t>(parent)] * local;
  }
}

}  // namespace vt
