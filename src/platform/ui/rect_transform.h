// RectTransform: the rectangle of a UI element, next to its object's Transform. Its anchors are
// fractions of the parent's rectangle; its size is the distance between the anchors plus
// sizeDelta; anchoredPosition places the pivot relative to the anchors' reference point
// (the anchors' corners blended by the pivot). The Transform's local x-y position follows
// anchoredPosition (the UI lays every element out before input and before drawing); when code or
// a tween moves the Transform instead, anchoredPosition follows the Transform.
//
// UI world space is screen pixels (origin bottom-left, y up): a root canvas sits at the middle
// of the screen, scaled by its canvas scale factor, so an element's world corners are where it
// shows on screen.
#pragma once

#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vt {

class Scene;
class GameObject;

// An axis-aligned rectangle: x, y is its bottom-left corner.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 size() const { return {width, height}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
 public:
  // Template fields.
  Vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent rectangle, (0, 0) = its bottom-left
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 anchoredPosition{};         // canvas units from the anchors' reference point to the pivot
  Vec2 sizeDelta{100.0f, 100.0f};  // canvas units added to the anchors' span
  Vec2 pivot{0.5f, 0.5f};          // fraction of its own rectangle

  // The rectangle in its own local space, relative to the pivot.
  Rect rect() const;
  // The parent's rect() (a zero rectangle at the origin under a parent without a RectTransform).
  Rect ParentRect() const;
  // Point in the parent's local space from which anchoredPosition counts.
  Vec2 AnchorReference() const;
  // World corners: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> WorldCorners() const;
  // True when the screen point lies on the rectangle (turned and scaled with the object).
  bool ContainsScreenPoint(Vec2 screenPoint) const;

  // Sets anchoredPosition and moves the Transform at once.
  void SetAnchoredPosition(Vec2 position);
  // Resizes along one axis (0 = x, 1 = y) to `size`, keeping the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);
  // Brings the Transform and anchoredPosition in line (see the header comment). The UI calls this
  // for every element before input and before drawing.
  void Sync();

  // A new active object with a RectTransform under `parent` (a root when null).
  static RectTransform& Create(Scene& scene, std::string name, Transform* parent = nullptr);

  void Awake() override;

 private:
  friend class UISystem;
  // rect(), AnchorReference() and Sync() with the parent's rectangle already known: the UI syncs
  // a tree top-down and hands each level's rectangle to the next, instead of every element
  // climbing to its canvas again.
  Rect RectIn(const Rect& parent) const;
  Vec2 AnchorReferenceIn(const Rect& parent) const;
  void SyncIn(const Rect& parent);

  Vec2 lastAnchored_{};
  Vec2 lastLocal_{};
  const Transform* lastParent_ = nullptr;
  bool synced_ = false;
  bool driven_ = false;  // a root canvas: placed by the UI, not by its anchors
};

}  // namespace vt
