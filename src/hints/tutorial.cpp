/*
 * Runs the tutorial hand as an endless routine in which each pass is a chain of tweens. StartPass
 * launches the growth, and each further link starts from the completion callback of the one
 * before: press, slide along PathArray, fade out. Chain and routine meet only in completeCycle,
 * which StartPass clears and the end of the chain sets. RunTutorial waits for that flag, rests,
 * and begins again.
 */
#include "hints/tutorial.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween_manager.h"

namespace vantrel {

namespace {

constexpr vt::Color kInvisibleWhite{1.0f, 1.0f, 1.0f, 0.0f};

vt::TweenDef Linear(vt::Object& owner) {
  vt::TweenDef def;
  def.ease = vt::Ease::Linear;
  def.link = vt::Ref<vt::Object>(&owner);  // a pass dies with its tutorial
  return def;
}

}  // namespace

std::vector<vt::Vec3> Tutorial::PathArray() const {
  std::vector<vt::Vec3> points;
  const vt::LineRenderer* l = line.Get();
  if (l == nullptr) return points;
  points.reserve(l->positions.size());
  for (const vt::Vec3& p : l->positions) {
    points.push_back(l->useWorldSpace ? p : l->transform().TransformPoint(p));
  }
  return points;
}

void Tutorial::ShowTutorial() { StartRoutine(RunTutorial()); }

void Tutorial::EnableHand() {
  if (hand) hand->SetActive(true);
  ShowTutorial();
}

void Tutorial::DisableHand() {
  if (hand) hand->SetActive(false);
}

void Tutorial::Start() { ResetHand(); }

void Tutorial::OnDisable() {
  auto& tweens = scene().GetOrAddSystem<vt::TweenManager>();
  if (hand) tweens.KillAll(*hand);
  if (handSprite) tweens.KillAll(*handSprite);
}

void Tutorial::ResetHand() {
  if (hand && startPoint) hand->transform().SetPosition(startPoint->position());
  if (handSprite) handSprite->color = kInvisibleWhite;
}

void Tutorial::StartPass() {
  completeCycle = false;
  auto& tweens = scene().GetOrAddSystem<vt::TweenManager>();
  // Tweens left from an earlier pass go first, or they could move the hand again after ResetHand
  // has put it back.
  if (hand) tweens.KillAll(hand->transform());
  if (handSprite) tweens.KillAll(*handSprite);
  ResetHand();
  if (!hand) {
    completeCycle = true;  // nothing to show: the loop only keeps its rhythm
    return;
  }

  vt::TweenDef grow = Linear(*this);
  grow.onComplete = [this] {
    auto& tw = scene().GetOrAddSystem<vt::TweenManager>();
    // The fade-in runs beside the press for the same time and has no callback; the press alone
    // carries the chain on.
    if (handSprite) tw.Fade(*handSprite, 1.0f, kPressSeconds, Linear(*this));
    vt::TweenDef press = Linear(*this);
    press.onComplete = [this] {
      if (!hand) return;
      auto& t2 = scene().GetOrAddSystem<vt::TweenManager>();
      std::vector<vt::Vec3> path = PathArray();
      // The time follows the number of points, not the length: 9 points take 0.45 s. Unevenly
      // spaced points therefore still shape the total by their count.
      const float seconds = static_cast<float>(path.size()) * kSecondsPerPoint;
      vt::TweenDef slide = Linear(*this);
      slide.onComplete = [this] {
        vt::TweenDef fade = Linear(*this);
        fade.onComplete = [this] { completeCycle = true; };
        if (handSprite) {
          scene().GetOrAddSystem<vt::TweenManager>().Fade(*handSprite, 0.0f, kFadeOutSeconds, std::move(fade));
        } else {
          // With no sprite there is no fade to wait for, so the flag is set here; otherwise the
          // loop would never leave its wait.
          completeCycle = true;
        }
      };
      t2.MovePath(hand->transform(), std::move(path), seconds, std::move(slide));
    };
    if (hand) tw.Scale(hand->transform(), 1.0f, kPressSeconds, std::move(press));
  };
  tweens.Scale(hand->transform(), kGrownScale, kGrowSeconds, std::move(grow));
}

vt::Routine Tutorial::RunTutorial() {
  for (;;) {
    StartPass();
    co_await vt::Until([this] { return completeCycle; });
    // With a 9-point path a pass takes 0.5 + 0.5 + 0.45 + 0.25 = 1.7 s, so taps repeat about every
    // 2.95 s.
    co_await vt::Seconds(kRestSeconds);
  }
}

}  // namespace vantrel
