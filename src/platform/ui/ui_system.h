// UISystem: the scene's UI layout, drawing and ray casting (created by the first canvas). Before
// input and before drawing it places every root canvas over the screen and brings each element's
// Transform in line with its RectTransform; it draws the canvases over the world as a render
// overlay and answers the ray casts of the EventSystem.
//
// Ray casts see the graphics with raycastTarget set on active objects, inside every RectMask2D
// above them, below no canvas group that stops blocking ray casts; the result is top-most first
// (canvas order, then draw order). Group alpha does not hide an element from ray casts.
#pragma once

#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene_system.h"
#include "platform/render/render_system.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/rect_transform.h"

namespace vt {

class Scene;
class Canvas;
class Transform;

class UISystem : public SceneSystem, public RenderOverlay {
 public:
  explicit UISystem(Scene& scene);
  static UISystem& Of(Scene& scene);

  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);

  // Places the root canvases and syncs every element's RectTransform.
  void UpdateLayout();
  // Places one root canvas over the screen (others are left alone).
  void LayoutCanvas(Canvas& canvas);

  std::vector<RaycastResult> Raycast(Vec2 screenPosition);

  // Root canvases in drawing order, back first.
  std::vector<Canvas*> SortedCanvases() const;

  void OnInput() override { UpdateLayout(); }
  void DrawOverlay(DrawContext& ctx) override;

 private:
  // Syncs every active element below `t`; `rect` is t's own rectangle (ParentRect of its children).
  void SyncTree(Transform& t, const Rect& rect);
  void DrawTree(DrawContext& ctx, Transform& t, float alpha);
  void HitTree(Transform& t, Vec2 p, bool blocks, bool clipped, int sortingOrder, int& depth,
               std::vector<RaycastResult>& out);

  Scene& scene_;
  std::vector<Ref<Canvas>> canvases_;
  uint64_t nextSerial_ = 1;
};

}  // namespace vt
