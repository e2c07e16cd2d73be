/*
 * Computes an element's rectangle from its parent's and keeps anchoredPosition and the Transform's
 * local position in step. rect() climbs through the parents on each call, while the variants
 * ending in In take the parent's rectangle from the caller. SyncIn compares both positions with
 * the values it stored last time to decide which one follows the other, so edits to the layout
 * fields reach the Transform only at the next sync.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace vt {

Rect RectTransform::ParentRect() const {
  const Transform* parent = transform().parent();
  if (parent == nullptr) return {};
  const RectTransform* p = parent->gameObject().GetComponent<RectTransform>();
  return p != nullptr ? p->rect() : Rect{};
}

Rect RectTransform::rect() const { return RectIn(ParentRect()); }

Rect RectTransform::RectIn(const Rect& parent) const {
  // Anchors 0 and 1 in a parent 300 wide with a sizeDelta of -20 give a width of 280.
  const Vec2 size{(anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x,
                  (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y};
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference() const { return AnchorReferenceIn(ParentRect()); }

Vec2 RectTransform::AnchorReferenceIn(const Rect& p) const {
  const Vec2 lo{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
  const Vec2 hi{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
  return {Lerp(lo.x, hi.x, pivot.x), Lerp(lo.y, hi.y, pivot.y)};
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
  const Rect r = rect();
  const Transform& t = transform();
  return {t.TransformPoint({r.x, r.y, 0.0f}), t.TransformPoint({r.x, r.y + r.height, 0.0f}),
          t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f}), t.TransformPoint({r.x + r.width, r.y, 0.0f})};
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
  const Vec3 s = transform().lossyScale();
  if (s.x == 0.0f || s.y == 0.0f) return false;  // collapsed: nothing to hit
  const Vec3 local = transform().InverseTransformPoint({screenPoint.x, screenPoint.y, transform().position().z});
  return rect().Contains(local.xy());
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  anchoredPosition = position;
  Sync();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const Rect parent = ParentRect();
  if (axis == 0) {
    // Solves RectIn's formula for sizeDelta: a size of 280 across the full width of a 300 wide
    // parent stores -20.
    sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parent.width;
  } else {
    sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parent.height;
  }
  Sync();
}

void RectTransform::Sync() {
  if (driven_) return;
  SyncIn(ParentRect());
}

void RectTransform::SyncIn(const Rect& parent) {
  if (driven_) return;
  Transform& t = transform();
  const Vec3 local = t.localPosition();
  const Vec2 ref = AnchorReferenceIn(parent);
  // An edited anchoredPosition wins over a moved Transform. On the first sync there is nothing to
  // compare with, so the fields win then too. If only the parent's rectangle changed, this is
  // skipped and the Transform moves to the new reference point.
  if (synced_ && anchoredPosition == lastAnchored_ && (local.xy() != lastLocal_ || t.parent() != lastParent_)) {
    // Moved through the Transform (code, a tween, a re-parent keeping the world position).
    anchoredPosition = local.xy() - ref;
  }
  const Vec2 want = ref + anchoredPosition;
  if (want != local.xy()) t.SetLocalPosition({want.x, want.y, local.z});
  lastAnchored_ = anchoredPosition;
  // Remembering the position written here keeps the next sync from taking it for an outside move.
  lastLocal_ = want;
  lastParent_ = t.parent();
  synced_ = true;
}

RectTransform& RectTransform::Create(Scene& scene, std::string name, Transform* parent) {
  GameObject& go = scene.CreateObject(std::move(name), parent);
  return go.AddComponent<RectTransform>();
}

void RectTransform::Awake() { Sync(); }

}  // namespace vt
