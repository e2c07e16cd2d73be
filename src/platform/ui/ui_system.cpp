/*
 * Places, draws and hit-tests the object trees of the root canvases. Input, drawing and ray casts
 * each run UpdateLayout first, so Transforms agree with their RectTransforms before corners or
 * hits are computed. DrawTree and HitTree visit a tree in the same order, an object's own graphics
 * before its children, and must stay alike for hits to match what is seen. Group and clip state
 * goes down by value, so siblings don't affect each other, while HitTree's depth counter is shared
 * across a whole canvas.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/draw_context.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"

namespace vt {

UISystem::UISystem(Scene& scene) : scene_(scene) { RenderSystem::Of(scene).AddOverlay(*this); }

UISystem& UISystem::Of(Scene& scene) { return scene.GetOrAddSystem<UISystem>(); }

void UISystem::Register(Canvas& canvas) {
  for (const Ref<Canvas>& r : canvases_) {
    if (r.Get() == &canvas) return;
  }
  // The serial breaks ties in SortedCanvases. A canvas that is unregistered and registered again
  // gets a new, higher one and so moves in front of canvases with an equal sortingOrder.
  canvas.serial_ = nextSerial_++;
  canvases_.emplace_back(canvas);
}

void UISystem::Unregister(Canvas& canvas) {
  // Entries whose canvas is already gone are swept out in the same pass.
  std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return r.Get() == &canvas || !r.IsValid(); });
}

std::vector<Canvas*> UISystem::SortedCanvases() const {
  std::vector<Canvas*> out;
  for (const Ref<Canvas>& r : canvases_) {
    Canvas* c = r.Get();
    if (c != nullptr && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  }
  // Render mode outranks sortingOrder: a camera canvas with order 10 is still drawn before an
  // overlay canvas with order 0. The serial is needed as the last key because std::sort does not
  // keep equal elements in order.
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    const int ma = a->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0;
    const int mb = b->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0;
    if (ma != mb) return ma < mb;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->serial_ < b->serial_;
  });
  return out;
}

void UISystem::LayoutCanvas(Canvas& canvas) {
  if (!canvas.isRootCanvas()) return;
  RectTransform* rt = canvas.GetComponent<RectTransform>();
  if (rt == nullptr) rt = &canvas.gameObject().AddComponent<RectTransform>();
  const Vec2 screen = RenderSystem::Of(scene_).screenSize();
  // The canvas's own factor counts only without an enabled CanvasScaler; zero or less is taken as
  // 1.
  float scale = canvas.scaleFactor > 0.0f ? canvas.scaleFactor : 1.0f;
  if (const CanvasScaler* scaler = canvas.GetComponent<CanvasScaler>(); scaler != nullptr && scaler->enabled()) {
    scale = scaler->ScaleFor(screen);
  }
  canvas.appliedScale_ = scale;
  rt->driven_ = true;
  rt->anchorMin = {0.0f, 0.0f};
  rt->anchorMax = {0.0f, 0.0f};
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {};
  // The size is in canvas units and the scale below brings it back to pixels: a 1920x1080 screen
  // at scale 2 gives 960x540 units.
  rt->sizeDelta = screen / scale;

  Transform& t = canvas.transform();
  const Vec3 center{screen.x * 0.5f, screen.y * 0.5f, 0.0f};
  if (t.position() != center) t.SetPosition(center);
  if (!(t.rotation() == Quat::Identity())) t.SetRotation(Quat::Identity());
  const Vec3 parentScale = t.parent() != nullptr ? t.parent()->lossyScale() : Vec3::One();
  // Dividing by the parent's world scale cancels it, so scale 3 under a parent scaled by 2 becomes
  // 1.5 locally. An axis the parent scales to zero skips the division.
  const Vec3 local{parentScale.x != 0.0f ? scale / parentScale.x : scale,
                   parentScale.y != 0.0f ? scale / parentScale.y : scale,
                   parentScale.z != 0.0f ? scale / parentScale.z : scale};
  if (t.localScale() != local) t.SetLocalScale(local);
}

void UISystem::SyncTree(Transform& t, const Rect& rect) {
  for (Transform* child : t.children()) {
    GameObject& go = child->gameObject();
    if (!go.activeInHierarchy()) continue;
    // Syncing moves an element, never resizes one: its rectangle can be taken before or after.
    Rect childRect{};
    if (RectTransform* rt = go.GetComponent<RectTransform>()) {
      rt->SyncIn(rect);
      // An object without a RectTransform leaves childRect empty, so its children are laid out
      // against a zero rectangle and not against the one further up.
      childRect = rt->RectIn(rect);
    }
    SyncTree(*child, childRect);
  }
}

void UISystem::UpdateLayout() {
  // The canvas goes first because its rectangle is the one the tree is synced against. Nested
  // canvases are not in this list; they are synced as ordinary elements of their root's tree.
  for (Canvas* c : SortedCanvases()) {
    LayoutCanvas(*c);
    const RectTransform* rt = c->GetComponent<RectTransform>();
    SyncTree(c->transform(), rt != nullptr ? rt->rect() : Rect{});
  }
}

void UISystem::DrawOverlay(DrawContext& ctx) {
  UpdateLayout();
  for (Canvas* c : SortedCanvases()) DrawTree(ctx, c->transform(), 1.0f);
}

namespace {

// The screen-aligned box around a RectTransform's corners.
void ScreenBox(const RectTransform& rt, Vec2& lo, Vec2& hi) {
  // A turned rectangle gets the larger upright box that encloses it: a square of side 100 turned
  // by 45 degrees gives a box about 141 wide.
  const auto corners = rt.WorldCorners();
  lo = hi = corners[0].xy();
  for (const Vec3& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
}

}  // namespace

void UISystem::DrawTree(DrawContext& ctx, Transform& t, float alpha) {
  GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  if (const CanvasGroup* g = go.GetComponent<CanvasGroup>(); g != nullptr && g->enabled()) {
    // Nested groups multiply, so 0.5 inside 0.5 draws at 0.25; ignoreParentGroups starts again
    // from 1.
    alpha = (g->ignoreParentGroups ? 1.0f : alpha) * Clamp01(g->alpha);
  }
  if (alpha <= 0.0f) return;
  for (const auto& c : go.components()) {
    auto* g = c->As<Graphic>();
    if (g != nullptr && g->isActiveAndEnabled()) g->DrawGraphic(ctx, alpha);
  }
  // The clip is pushed after the object's own graphics, so it applies to the children only. The
  // flag keeps PopClip paired with a push that really happened.
  bool clipped = false;
  if (const RectMask2D* mask = go.GetComponent<RectMask2D>(); mask != nullptr && mask->enabled()) {
    if (const RectTransform* rt = go.GetComponent<RectTransform>()) {
      Vec2 lo, hi;
      ScreenBox(*rt, lo, hi);
      ctx.PushClip(lo, hi);
      clipped = true;
    }
  }
  for (Transform* child : t.children()) DrawTree(ctx, *child, alpha);
  if (clipped) ctx.PopClip();
}

std::vector<RaycastResult> UISystem::Raycast(Vec2 p) {
  UpdateLayout();
  std::vector<RaycastResult> out;
  std::vector<Canvas*> canvases = SortedCanvases();
  // Top-most first: the last drawn canvas, and in it the last drawn element.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    std::vector<RaycastResult> part;
    int depth = 0;
    // HitTree appends in drawing order, back first, which is why the part is added in reverse.
    HitTree((*it)->transform(), p, true, false, (*it)->sortingOrder, depth, part);
    out.insert(out.end(), part.rbegin(), part.rend());
  }
  return out;
}

void UISystem::HitTree(Transform& t, Vec2 p, bool blocks, bool clipped, int sortingOrder, int& depth,
                       std::vector<RaycastResult>& out) {
  GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  if (const CanvasGroup* g = go.GetComponent<CanvasGroup>(); g != nullptr && g->enabled()) {
    blocks = (g->ignoreParentGroups || blocks) && g->blocksRaycasts;
  }
  const bool hittable = blocks && !clipped;
  for (const auto& c : go.components()) {
    auto* g = c->As<Graphic>();
    if (g == nullptr || !g->isActiveAndEnabled()) continue;
    // Every graphic counts towards the draw order, hit or not.
    const int d = depth++;
    if (hittable && g->raycastTarget && g->HitTest(p)) out.push_back({&go, go.layer(), d, sortingOrder, p});
  }
  if (const RectMask2D* mask = go.GetComponent<RectMask2D>(); mask != nullptr && mask->enabled()) {
    const RectTransform* rt = go.GetComponent<RectTransform>();
    if (rt != nullptr && !rt->ContainsScreenPoint(p)) clipped = true;  // nothing below is hit outside it
  }
  // Children are visited even when blocked or clipped, because their graphics still have to
  // advance depth. Once set, clipped stays set further down, so a point must lie inside every
  // enclosing mask.
  for (Transform* child : t.children()) HitTree(*child, p, blocks, clipped, sortingOrder, depth, out);
}

}  // namespace vt
