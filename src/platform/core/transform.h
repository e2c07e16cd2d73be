// Transform: the position, rotation and scale of a GameObject and its place in the hierarchy.
// Every GameObject has exactly one, as its first component. Local values are relative to the
// parent; world values are derived on demand (and remembered until the chain changes), so they
// are never stale.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vt {

class Transform : public Component {
 public:
  // Local pose, relative to the parent (world pose for a root).
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;  // product of the scales up the chain (exact without skew)
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  void SetPositionAndRotation(Vec3 p, Quat q);

  // Points and directions between local and world space.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const;  // rotation only
  Vec3 InverseTransformDirection(Vec3 world) const;
  Vec3 right() const { return TransformDirection({1, 0, 0}); }
  Vec3 up() const { return TransformDirection({0, 1, 0}); }

  // Hierarchy. SetParent keeps the world pose by default. Refused (with a log line) when it
  // would make a cycle or when the object is being activated or deactivated.
  Transform* parent() const { return parent_; }
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(childCount()); }
  // Child by name, or by a slash-separated path of names ("Panel/Button").
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  Transform& root();
  // Slash-separated names from the root ("Canvas/Menu/Play").
  std::string Path() const;

  // Incremented on every change of this transform's local pose or parent; a change of an
  // ancestor shows in its own counter. Lets physics skip bodies whose pose did not move.
  uint64_t version() const { return version_; }

 private:
  friend class GameObject;
  friend class Scene;

  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t version_ = 0;

  // The world position and rotation worked out last, each with the state it was worked out
  // for: the sum of the versions up the chain and the scene's parent-links version. Versions
  // only grow, so with the links unchanged an equal sum means an unchanged chain, and the
  // remembered value is exactly what working it out again would give.
  struct PoseKey {
    uint64_t chain = ~0ull;
    uint64_t links = ~0ull;
    bool operator==(const PoseKey&) const = default;
  };
  PoseKey Key() const;
  mutable PoseKey positionKey_;
  mutable PoseKey rotationKey_;
  mutable Vec3 position_;
  mutable Quat rotation_;
};

}  // namespace vt
