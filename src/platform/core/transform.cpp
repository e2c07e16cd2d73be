/*
 * Stores local position, rotation and scale, and works out world values through the chain of
 * parents. World position and rotation are cached under a key made from the chain's versions and
 * the scene's link version, so a change higher up shows on the next read without notifying
 * children. World setters convert to local values and go through the local setters. SetParent
 * rewires the links, then leaves roots and active state to the scene.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace vt {

namespace {
// A flattened axis gives 0 instead of infinity: (2, 0, 4) becomes (0.5, 0, 0.25).
Vec3 SafeInverseScale(Vec3 s) {
  auto inv = [](float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; };
  return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

void Transform::SetLocalPosition(Vec3 p) {
  if (!IsFinite(p)) {
    Log::Warning("Transform '" + gameObject().name() + "': non-finite position ignored");
    return;
  }
  localPosition_ = p;
  ++version_;
}

void Transform::SetLocalRotation(Quat q) {
  localRotation_ = q.Normalized();
  ++version_;
}

void Transform::SetLocalScale(Vec3 s) {
  if (!IsFinite(s)) {
    Log::Warning("Transform '" + gameObject().name() + "': non-finite scale ignored");
    return;
  }
  localScale_ = s;
  ++version_;
}

// Each change raises a version by one, so over unchanged links an equal sum means nothing moved: 3
// + 5 + 2 = 10 becomes 11 when the middle one changes. The link version rules out an equal sum
// from a different chain.
Transform::PoseKey Transform::Key() const {
  PoseKey key;
  key.chain = 0;
  for (const Transform* t = this; t != nullptr; t = t->parent_) key.chain += t->version_;
  key.links = scene().parentLinksVersion();
  return key;
}

Vec3 Transform::position() const {
  if (parent_ == nullptr) return localPosition_;
  const PoseKey key = Key();
  if (key == positionKey_) return position_;
  position_ = parent_->TransformPoint(localPosition_);
  positionKey_ = key;
  return position_;
}

Quat Transform::rotation() const {
  if (parent_ == nullptr) return localRotation_;
  const PoseKey key = Key();
  if (key == rotationKey_) return rotation_;
  rotation_ = (parent_->rotation() * localRotation_).Normalized();
  rotationKey_ = key;
  return rotation_;
}

// Multiplies axis by axis and ignores rotation, so it is only approximate under rotated, unevenly
// scaled parents.
Vec3 Transform::lossyScale() const {
  return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

// The position conversion depends on the parent alone, so the new rotation does not disturb it.
void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

// Scales, rotates, then moves, level by level up to the root. With scale 2, no rotation and
// position (3, 0, 0), the point (1, 0, 0) becomes (5, 0, 0).
Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = localRotation_ * Vec3::Scale(localScale_, local) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes the ancestors first, then this level in reverse order: (5, 0, 0) less 3, halved, is (1,
// 0, 0) again.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  return Vec3::Scale(SafeInverseScale(localScale_), localRotation_.Inverse() * (p - localPosition_));
}

Vec3 Transform::TransformDirection(Vec3 local) const { return rotation() * local; }
Vec3 Transform::InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return true;
  GameObject& go = gameObject();
  // IsChildOf counts the transform itself, so making it its own parent is refused too.
  if (parent != nullptr && parent->IsChildOf(*this)) {
    Log::Error("SetParent refused: '" + go.name() + "' cannot become a child of its own descendant '" +
               parent->gameObject().name() + "'");
    return false;
  }
  Scene& s = go.scene();
  // The walks step through children_ by index, so moving entries under them could skip a child.
  if (s.IsBusy(go) || (parent != nullptr && s.IsBusy(parent->gameObject()))) {
    Log::Error("SetParent refused: '" + go.name() +
               "' is being activated or deactivated; use a deferred call");
    return false;
  }
  // Read before the links change, since these values depend on the old parent.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  bool wasActive = go.activeInHierarchy();

  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
  // A child at world (5, 0, 0) put under an unrotated, unscaled parent at (2, 0, 0) gets local (3,
  // 0, 0). Otherwise local values stay and the object moves with its new parent.
  if (worldPositionStays) {
    if (parent_ != nullptr) {
      localPosition_ = parent_->InverseTransformPoint(worldPos);
      localRotation_ = (parent_->rotation().Inverse() * worldRot).Normalized();
      localScale_ = Vec3::Scale(worldScale, SafeInverseScale(parent_->lossyScale()));
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  ++version_;
  // Comes last because it may run callbacks, which must see the finished pose and links.
  s.ParentChanged(go, wasActive);
  return true;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (parent_ == nullptr) return 0;
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  auto& c = parent_->children_;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  // Clamped after the removal: among 4 siblings, 3 remain, so 3 or more means last.
  index = std::clamp(index, 0, static_cast<int>(c.size()));
  c.insert(c.begin() + index, this);
}

// Takes the first child of each name and never backtracks, so a twin without the rest of the path
// gives null. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current != nullptr) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->gameObject().name() == part && !child->gameObject().pendingDestroy()) {
        next = child;
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return *t;
}

// Builds the slash-separated form that Scene::Find takes, root first.
std::string Transform::Path() const {
  std::string path = gameObject().name();
  for (const Transform* t = parent_; t != nullptr; t = t->parent_) path = t->gameObject().name() + "/" + path;
  return path;
}

}  // namespace vt
