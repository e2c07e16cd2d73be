/*
 * Joins skeleton data, playback and drawing in one component. SetSkeletonData builds the state and
 * skeleton as a pair, Update advances the state and writes its pose into the skeleton, and
 * DrawList and Render only read that pose. A null skeleton_ marks an empty component, while state_
 * always points to a state.
 */
#include "platform/anim/skeleton_animation.h"

#include "platform/anim/detail/sprite_draw.h"
#include "platform/anim/skeleton_library.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_library.h"

namespace vt {

void SkeletonAnimation::Initialize() {
  if (skeletonDataAsset.empty()) {
    SetSkeletonData(nullptr);
    return;
  }
  SetSkeletonData(scene().GetOrAddSystem<SkeletonLibrary>().Load(skeletonDataAsset));
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  state_ = std::make_shared<AnimationState>(data);
  skeleton_ = data != nullptr ? std::make_unique<Skeleton>(data) : nullptr;
  if (skeleton_ != nullptr && !animationName.empty()) state_->SetAnimation(0, animationName, loop);
  // Posed at once, so a draw before the next Update already shows the new skeleton.
  ApplyPose();
}

void SkeletonAnimation::ApplyPose() {
  if (skeleton_ != nullptr) state_->Apply(*skeleton_);
}

Affine2 SkeletonAnimation::ObjectTransform() const {
  const Transform& t = transform();
  Vec3 s = t.lossyScale();
  return Affine2::FromPose(t.position().xy(), t.rotation().ZDegrees(), {s.x, s.y});
}

std::vector<SlotDraw> SkeletonAnimation::DrawList() const {
  std::vector<SlotDraw> out;
  if (skeleton_ == nullptr) return out;
  Affine2 object = ObjectTransform();
  const auto& slots = skeleton_->data().slots();
  const auto& states = skeleton_->slotStates();
  for (size_t i = 0; i < slots.size(); ++i) {
    const SlotState& s = states[i];
    if (s.sprite.empty()) continue;
    Color c{s.color.r * color.r, s.color.g * color.g, s.color.b * color.b, s.color.a * color.a};
    // The right-hand transform applies first: bone to skeleton space, then skeleton to world.
    out.push_back({s.sprite, object * skeleton_->boneTransform(slots[i].bone), slots[i].size, c});
  }
  return out;
}

void SkeletonAnimation::Render(DrawContext& ctx, const CameraView& view) {
  if (skeleton_ == nullptr) return;
  const Material& m = EffectiveMaterial();
  const float z = transform().position().z;
  for (const SlotDraw& d : DrawList()) {
    if (d.color.a <= 0.0f) continue;
    const Sprite sprite{std::string(d.sprite)};
    Vec2 size = d.size;
    // One missing dimension replaces both, so width 40 with height 0 uses the sprite's own width
    // too.
    if (size.x <= 0.0f || size.y <= 0.0f) size = ctx.sprites().WorldSize(sprite);
    if (size.x <= 0.0f || size.y <= 0.0f) continue;
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    auto at = [&](float x, float y) { return view.ToScreen(Vec3(d.world.Apply({x, y}), z)); };
    const Quad q{at(-hx, hy), at(hx, hy), at(hx, -hy), at(-hx, -hy)};
    if (!detail::QuadOnScreen(q, view.screenSize)) continue;
    detail::DrawSpriteWith(ctx, m, sprite, q, d.color);
  }
}

void SkeletonAnimation::Awake() {
  // Data set before waking is kept instead of being replaced by the asset.
  if (skeleton_ == nullptr) Initialize();
}

void SkeletonAnimation::Update() {
  std::shared_ptr<AnimationState> running = state_;
  running->Update(scene().time().deltaTime * timeScale);
  // Reads the members again, so if a handler swapped the data during the update, the new pair is
  // posed.
  ApplyPose();
}

}  // namespace vt
