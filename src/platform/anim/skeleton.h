// Skeleton: one posed instance of a SkeletonData: the current local pose of every bone, the
// current sprite and colour of every slot, and the bones' transforms in skeleton space, which a
// renderer combines with the owning object's transform to draw the slots.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/skeleton_data.h"
#include "platform/core/math.h"

namespace vt {

// A 2D affine transform: world = (a*x + b*y + tx, c*x + d*y + ty).
struct Affine2 {
  float a = 1.0f, b = 0.0f, tx = 0.0f;
  float c = 0.0f, d = 1.0f, ty = 0.0f;

  static Affine2 FromPose(Vec2 position, float rotationDeg, Vec2 scale);
  Affine2 operator*(const Affine2& o) const;  // this after o
  Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  Vec2 translation() const { return {tx, ty}; }
  float rotation() const;  // degrees of the transformed x axis
  Vec2 scale() const;      // lengths of the transformed axes (y negative when mirrored)
};

struct BonePose {
  Vec2 position{};
  float rotation = 0.0f;     // degrees
  Vec2 scale{1.0f, 1.0f};
};

struct SlotState {
  std::string sprite;        // current sprite name; empty draws nothing
  Color color = Color::White();
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }

  // Every bone and slot back to the setup pose.
  void SetToSetupPose();
  // Recomputes the skeleton-space transforms from the local poses (parents first).
  void UpdateWorldTransforms();

  std::vector<BonePose>& bonePoses() { return poses_; }
  const std::vector<BonePose>& bonePoses() const { return poses_; }
  std::vector<SlotState>& slotStates() { return slots_; }
  const std::vector<SlotState>& slotStates() const { return slots_; }
  // Skeleton-space transform of a bone, as of the last UpdateWorldTransforms.
  const Affine2& boneTransform(int bone) const { return world_[static_cast<size_t>(bone)]; }

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<BonePose> poses_;
  std::vector<SlotState> slots_;
  std::vector<Affine2> world_;
};

}  // namespace vt
