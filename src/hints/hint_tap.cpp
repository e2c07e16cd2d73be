/*
 * OnEnable hides the hand and fades the hint's sprites in, while the HandTap routine repeats the
 * tap. StartTap chains the tweens: the hand grows, then fades in while shrinking to scale 1, and
 * the end of that sets completeCycle, which the routine waits for before its pause.
 */
#include "hints/hint_tap.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween_manager.h"

namespace vantrel {

namespace {

constexpr vt::Color kInvisibleWhite{1.0f, 1.0f, 1.0f, 0.0f};

vt::TweenDef Linear(vt::Object& owner) {
  vt::TweenDef def;
  def.ease = vt::Ease::Linear;
  def.link = vt::Ref<vt::Object>(&owner);  // the tap dies with the hint, not only with the hand
  return def;
}

}  // namespace

void HintTap::OnEnable() {
  if (handSprite) handSprite->color = kInvisibleWhite;
  auto& tweens = scene().GetOrAddSystem<vt::TweenManager>();
  for (const vt::Ref<vt::SpriteRenderer>& s : sprites) {
    if (!s) continue;
    s->color = kInvisibleWhite;
    tweens.Fade(*s, kSpritesAlpha, kSpritesFadeSeconds);
  }
}

void HintTap::Start() { StartRoutine(HandTap()); }

void HintTap::StartTap() {
  // Reset first, or the wait in HandTap would pass at once on the previous cycle's value.
  completeCycle = false;
  auto& tweens = scene().GetOrAddSystem<vt::TweenManager>();
  if (hand) tweens.KillAll(hand->transform());
  if (handSprite) {
    // Scale and fade run on different targets, so each is stopped separately.
    tweens.KillAll(*handSprite);
    handSprite->color = kInvisibleWhite;
  }
  if (!hand) return;  // nothing to animate: the loop keeps its rhythm without a picture

  vt::TweenDef grow = Linear(*this);
  grow.onComplete = [this] {
    auto& tw = scene().GetOrAddSystem<vt::TweenManager>();
    if (handSprite) tw.Fade(*handSprite, 1.0f, kPressSeconds, Linear(*this));
    vt::TweenDef press = Linear(*this);
    press.onComplete = [this] { completeCycle = true; };
    if (hand) tw.Scale(hand->transform(), 1.0f, kPressSeconds, std::move(press));
  };
  tweens.Scale(hand->transform(), kGrownScale, kGrowSeconds, std::move(grow));
}

vt::Routine HintTap::HandTap() {
  for (;;) {
    StartTap();
    if (hand) {
      co_await vt::Until([this] { return completeCycle; });
    } else {
      // StartTap started no tween here, so completeCycle would stay false; waiting the same two
      // durations keeps the cycle length.
      co_await vt::Seconds(kGrowSeconds + kPressSeconds);
    }
    co_await vt::Seconds(kHoldSeconds);
  }
}

}  // namespace vantrel
