// SkeletonAnimation: the component that plays a skeleton file on its object. It loads the
// skeleton named by `skeletonDataAsset` when it wakes, advances its AnimationState every frame
// by the scaled frame time, poses the skeleton and lists what a renderer should draw.
// A missing or broken file leaves the component empty: `state()` still answers (every call a
// no-op returning null) and nothing is drawn. It is a Renderer: its slots are drawn as sprites
// (tinted by `color` and the material colour) among the other renderers, by sortingOrder.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_state.h"
#include "platform/anim/skeleton.h"
#include "platform/render/renderer.h"

namespace vt {

// One slot to draw, in draw order (back first), in world space.
struct SlotDraw {
  std::string_view sprite;  // sprite name (valid until the next frame)
  Affine2 world;            // bone-to-world transform; the sprite is centred on the bone
  Vec2 size;                // skeleton units; 0 means the sprite's own size
  Color color;              // slot colour times the component's tint
};

class SkeletonAnimation : public Renderer {
 public:
  // Template fields.
  std::string skeletonDataAsset;   // resource path, e.g. "Anim/Logo"
  std::string animationName;       // played on track 0 when it wakes (empty: none)
  bool loop = false;               // whether that initial animation loops
  float timeScale = 1.0f;          // speed of the whole animation; 0 freezes it
  Color color = Color::White();    // tint multiplied into every slot
  // (material, sortingLayerName and sortingOrder come from Renderer.)

  // (Re)loads the skeleton named by skeletonDataAsset through the scene's SkeletonLibrary and
  // starts animationName. A new state replaces the old one, dropping its subscriptions.
  void Initialize();
  // Uses already loaded data (tools and tests); null empties the component.
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);

  bool isValid() const { return skeleton_ != nullptr; }
  AnimationState& state() { return *state_; }
  const AnimationState& state() const { return *state_; }
  Skeleton* skeleton() { return skeleton_.get(); }
  const Skeleton* skeleton() const { return skeleton_.get(); }

  // Re-poses the skeleton from the state at once (Update does this every frame).
  void ApplyPose();
  // The slots with a sprite, in draw order, placed by this object's transform (x-y plane).
  std::vector<SlotDraw> DrawList() const;
  // World transform of the skeleton's origin (the object's position, z-rotation, scale).
  Affine2 ObjectTransform() const;

  // Draws DrawList(): each slot's sprite centred on its bone, at the slot's size (or the
  // sprite's own size), turned and scaled with the bone.
  void Render(DrawContext& ctx, const CameraView& view) override;

  void Awake() override;
  void Update() override;

 private:
  std::unique_ptr<Skeleton> skeleton_;
  // Shared so that a handler re-initialising the component mid-update cannot free the state
  // that is running it.
  std::shared_ptr<AnimationState> state_ = std::make_shared<AnimationState>(nullptr);
};

}  // namespace vt
