/*
 * Creates tweens, advances them each frame and ends them. The creation methods check their input,
 * fill a TweenState and pass it to Add, which stores it and returns a weak handle; nothing is read
 * from the target until the first advance after the delay. OnTweens hands each running state to
 * Advance, which works out the loop and fraction, writes the value and then runs callbacks.
 * Callbacks may kill, restart or add tweens, so `alive` and `version` are checked again after
 * them. Dead states stay in the list until Compact removes them after the outermost pass.
 */
#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/tween/detail/tween_state.h"

namespace vt {

using detail::TweenKind;
using detail::TweenState;

namespace {

// Frame times add up in floats; a loop that is this close to its end has ended.
constexpr double kTimeEpsilon = 1e-6;

bool Finite(std::initializer_list<float> values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

std::string Describe(const Transform& t) { return "'" + t.Path() + "'"; }

// The GameObject of a component, or the object itself.
const GameObject* OwnerObject(const Object* o) {
  if (const auto* c = dynamic_cast<const Component*>(o)) return &c->gameObject();
  return dynamic_cast<const GameObject*>(o);
}

// A GameObject covers tweens owned by itself or by its components. The reverse does not hold: a
// component as `target` matches only tweens owned by that very component.
bool Covers(const Object* owner, const Object& target) {
  if (owner == nullptr) return false;
  if (owner == &target) return true;
  const auto* go = dynamic_cast<const GameObject*>(&target);
  return go != nullptr && dynamic_cast<const Component*>(owner) != nullptr && OwnerObject(owner) == go;
}

}  // namespace

TweenManager::TweenManager(Scene& scene) : scene_(scene) {}

TweenManager::~TweenManager() {
  // Handles watch the states weakly; these go with the manager and every handle turns inert.
  for (auto& s : tweens_) s->alive = false;
}

// ---- creation ----

Tween TweenManager::Add(StatePtr s, TweenDef& def, float duration) {
  // Written as a negated comparison so that NaN, for which every comparison is false, is caught
  // too; isfinite then catches infinity.
  if (!(duration >= 0.0f) || !std::isfinite(duration)) {
    Log::Warning("tween: duration " + std::to_string(duration) + " is not a finite number >= 0; using 0");
    duration = 0.0f;
  }
  if (!(def.delay >= 0.0f) || !std::isfinite(def.delay)) {
    Log::Warning("tween: delay " + std::to_string(def.delay) + " is not a finite number >= 0; using 0");
    def.delay = 0.0f;
  }
  s->manager = this;
  s->duration = duration;
  // The flag and the delay are taken before `def` is moved from below. A link already dead at this
  // point counts as no link, so it does not end the tween.
  s->hasLink = def.link.IsValid();
  s->delayLeft = def.delay;
  s->def = std::move(def);
  tweens_.push_back(s);
  return Tween(s);
}

// Shared by the transform tweens. `def` is the caller's own copy, and Add moves out of it. Axis
// kinds pass their single end value in x, which lands in endInput[0], where the axis code expects
// it.
Tween TweenManager::AddTransform(TweenKind kind, Transform& t, Vec3 end, float duration, TweenDef& def) {
  if (!IsFinite(end)) {
    Log::Warning("tween: end value for " + Describe(t) + " is not finite; tween not started");
    return {};
  }
  auto s = std::make_shared<TweenState>();
  s->kind = kind;
  s->transform = Ref<Transform>(t);
  s->target = Ref<Object>(t);
  s->hasTarget = true;
  s->endInput = {end.x, end.y, end.z, 0.0f};
  return Add(std::move(s), def, duration);
}

Tween TweenManager::Move(Transform& t, Vec3 end, float duration, TweenDef def) {
  return AddTransform(TweenKind::Position, t, end, duration, def);
}

Tween TweenManager::MoveLocal(Transform& t, Vec3 end, float duration, TweenDef def) {
  return AddTransform(TweenKind::LocalPosition, t, end, duration, def);
}

Tween TweenManager::MoveAxis(Transform& t, Axis axis, float end, float duration, TweenDef def) {
  Tween tw = AddTransform(TweenKind::PositionAxis, t, {end, 0, 0}, duration, def);
  // Setting the axis after Add is early enough, because the start is not read before the tween's
  // first advance. Live gives null when AddTransform refused the end value.
  if (TweenState* s = tw.Live()) s->axis = axis;
  return tw;
}

Tween TweenManager::MoveLocalAxis(Transform& t, Axis axis, float end, float duration, TweenDef def) {
  Tween tw = AddTransform(TweenKind::LocalPositionAxis, t, {end, 0, 0}, duration, def);
  if (TweenState* s = tw.Live()) s->axis = axis;
  return tw;
}

Tween TweenManager::Rotate(Transform& t, Vec3 endEuler, float duration, TweenDef def) {
  return AddTransform(TweenKind::Rotation, t, endEuler, duration, def);
}

Tween TweenManager::RotateLocal(Transform& t, Vec3 endEuler, float duration, TweenDef def) {
  return AddTransform(TweenKind::LocalRotation, t, endEuler, duration, def);
}

Tween TweenManager::Scale(Transform& t, Vec3 end, float duration, TweenDef def) {
  return AddTransform(TweenKind::Scale, t, end, duration, def);
}

Tween TweenManager::Scale(Transform& t, float end, float duration, TweenDef def) {
  return AddTransform(TweenKind::Scale, t, {end, end, end}, duration, def);
}

Tween TweenManager::ScaleAxis(Transform& t, Axis axis, float end, float duration, TweenDef def) {
  Tween tw = AddTransform(TweenKind::ScaleAxis, t, {end, 0, 0}, duration, def);
  if (TweenState* s = tw.Live()) s->axis = axis;
  return tw;
}

Tween TweenManager::MovePath(Transform& t, std::vector<Vec3> points, float duration, TweenDef def) {
  if (points.empty()) {
    Log::Warning("tween: path for " + Describe(t) + " has no points; tween not started");
    return {};
  }
  if (!std::all_of(points.begin(), points.end(), [](Vec3 p) { return IsFinite(p); })) {
    Log::Warning("tween: path for " + Describe(t) + " has a point that is not finite; tween not started");
    return {};
  }
  // The end value is a dummy: path kinds take their points from pathInput, and CaptureStart
  // returns before it would use endInput.
  Tween tw = AddTransform(TweenKind::Path, t, {}, duration, def);
  if (TweenState* s = tw.Live()) s->pathInput = std::move(points);
  return tw;
}

Tween TweenManager::MoveLocalPath(Transform& t, std::vector<Vec3> points, float duration, TweenDef def) {
  Tween tw = MovePath(t, std::move(points), duration, std::move(def));
  // Must happen before the first advance, since `kind` decides whether the start is read in world
  // or local space.
  if (TweenState* s = tw.Live()) s->kind = TweenKind::LocalPath;
  return tw;
}

Tween TweenManager::ColorTo(ColorTarget& target, Color end, float duration, TweenDef def) {
  // A cast across to the Object side of the same instance. The state keeps only a raw ColorTarget
  // pointer, so some owner, either this object or the link, has to tell when the pointer stops
  // being usable.
  auto* owner = dynamic_cast<Object*>(&target);
  if (owner == nullptr && !def.link.IsValid()) {
    Log::Warning("tween: colour target is neither a scene object nor a component and has no link; tween not started");
    return {};
  }
  if (!Finite({end.r, end.g, end.b, end.a})) {
    Log::Warning("tween: end colour is not finite; tween not started");
    return {};
  }
  auto s = std::make_shared<TweenState>();
  s->kind = TweenKind::Color;
  s->color = &target;
  if (owner != nullptr) {
    s->target = Ref<Object>(owner);
    s->hasTarget = true;
  }
  s->endInput = {end.r, end.g, end.b, end.a};
  return Add(std::move(s), def, duration);
}

Tween TweenManager::Fade(ColorTarget& target, float alpha, float duration, TweenDef def) {
  // Black is only a filler to get through ColorTo's checks, which also reject an alpha that is not
  // finite. The kind and end are replaced before anything is written, so the target's own colour
  // stays.
  Tween tw = ColorTo(target, Color{0, 0, 0, alpha}, duration, std::move(def));
  if (TweenState* s = tw.Live()) {
    s->kind = TweenKind::Alpha;
    s->endInput = {alpha, 0, 0, 0};
  }
  return tw;
}

Tween TweenManager::Float(Ref<Object> target, std::function<float()> getter, std::function<void(float)> setter,
                          float end, float duration, TweenDef def) {
  if (!getter || !setter) {
    Log::Warning("tween: float tween needs both a getter and a setter; tween not started");
    return {};
  }
  if (!std::isfinite(end)) {
    Log::Warning("tween: float tween end value is not finite; tween not started");
    return {};
  }
  auto s = std::make_shared<TweenState>();
  s->kind = TweenKind::Float;
  s->getter = std::move(getter);
  s->setter = std::move(setter);
  // Without a valid target at creation, only def.link, if given, bounds the tween's life;
  // otherwise it runs until it finishes or is killed.
  s->hasTarget = target.IsValid();
  s->target = target;
  s->endInput = {end, 0, 0, 0};
  return Add(std::move(s), def, duration);
}

// ---- control ----

void TweenManager::Kill(Tween tween, bool complete) { tween.Kill(complete); }

int TweenManager::KillAll(const Object& target, bool complete) {
  std::vector<StatePtr> snapshot = tweens_;  // completing callbacks may add tweens
  int count = 0;
  for (const StatePtr& s : snapshot) {
    // `alive` is tested at each step because completing an earlier tween can run a callback that
    // kills a later one in the snapshot.
    if (!s->alive || !Matches(*s, target)) continue;
    KillState(s, complete);
    ++count;
  }
  return count;
}

int TweenManager::KillById(std::string_view id, bool complete) {
  std::vector<StatePtr> snapshot = tweens_;
  int count = 0;
  for (const StatePtr& s : snapshot) {
    // An empty `id` matches every tween that was created without one.
    if (!s->alive || s->def.id != id) continue;
    KillState(s, complete);
    ++count;
  }
  return count;
}

void TweenManager::Pause(Tween tween) { tween.Pause(); }
void TweenManager::Play(Tween tween) { tween.Play(); }
void TweenManager::Restart(Tween tween) { tween.Restart(); }

int TweenManager::RestartById(std::string_view id) {
  int count = 0;
  // Iterates over a copy because writing a start value can call a float tween's setter, which may
  // add tweens and reallocate the list.
  for (const StatePtr& s : std::vector<StatePtr>(tweens_)) {
    if (!s->alive || !s->OwnersAlive() || s->def.id != id) continue;
    RestartState(*s);
    ++count;
  }
  return count;
}

size_t TweenManager::ActiveCount() const {
  // Ended tweens can still be in the list until Compact runs, so they are filtered out here.
  // Paused and delayed ones count.
  return static_cast<size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const StatePtr& s) { return s->alive && s->OwnersAlive(); }));
}

bool TweenManager::IsTweening(const Object& target) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const StatePtr& s) { return s->alive && s->OwnersAlive() && Matches(*s, target); });
}

bool TweenManager::Matches(const TweenState& s, const Object& target) const {
  return (s.hasTarget && Covers(s.target.Get(), target)) || (s.hasLink && Covers(s.def.link.Get(), target));
}

void TweenManager::KillState(const StatePtr& s, bool complete) {
  if (!s->alive) return;
  // Cleared before any callback, getter or setter runs, so that a nested kill of the same tween
  // returns at once. The new version makes an Advance in progress stop.
  s->alive = false;
  ++s->version;
  if (!complete || !s->OwnersAlive()) return;
  // A tween still in its delay has no start or end yet. Both are captured now, since a relative
  // end, for example, depends on the start.
  if (!s->started) {
    s->CaptureStart();
    s->started = true;
    if (!s->OwnersAlive()) return;
  }
  s->WriteFinal();
  // The setter run by WriteFinal may have destroyed the owner, so it is checked once more. Neither
  // onUpdate nor onStepComplete is called on this way out.
  if (s->def.onComplete && s->OwnersAlive()) s->def.onComplete();
}

void TweenManager::RestartState(TweenState& s) {
  if (!s.alive) return;
  // A tween that never started has no start value to go back to, so only its progress is reset.
  // `started` stays set, which keeps the first captured start and end for the new run.
  if (s.started && s.OwnersAlive()) s.WriteStart();
  s.elapsed = 0.0;
  s.completedLoops = 0;
  s.delayLeft = s.def.delay;
  s.paused = false;
  ++s.version;
}

// ---- the frame ----

void TweenManager::OnTweens(float dt) {
  // Counts nested passes, in case a callback leads back here. Compact waits for the outermost one,
  // so the indices of an outer loop stay valid.
  ++advancing_;
  const float unscaled = scene_.time().unscaledDeltaTime;
  // Tweens added by callbacks land past `count` and first advance next frame. Entries are copied
  // out because callbacks may grow the list.
  const size_t count = tweens_.size();
  // Runs in order of creation, so when two tweens drive the same property, the newer one writes
  // last and its value stands.
  for (size_t i = 0; i < count; ++i) {
    StatePtr s = tweens_[i];
    if (!s->alive || s->paused) continue;
    Advance(s, s->def.ignoreTimeScale ? unscaled : dt);
  }
  --advancing_;
  if (advancing_ == 0) Compact();
}

// Runs one callback and tells Advance whether to go on. Comparing versions catches a restart,
// which leaves `alive` true but makes the loop counts worked out before the callback stale.
bool TweenManager::Call(const StatePtr& s, const std::function<void()>& callback, uint64_t version) {
  if (callback) callback();
  if (!s->OwnersAlive()) s->alive = false;  // the callback destroyed what the tween animates
  return s->alive && s->version == version;
}

void TweenManager::Advance(const StatePtr& s, float dt) {
  if (!s->OwnersAlive()) {
    s->alive = false;
    return;
  }
  double t = dt;
  if (s->delayLeft > 0.0) {
    if (t + kTimeEpsilon < s->delayLeft) {
      s->delayLeft -= t;
      return;
    }
    // Time beyond the delay goes into the first loop: with 0.1 s left and a step of 0.25 s, the
    // loop starts 0.15 s in.
    t = std::max(0.0, t - s->delayLeft);
    s->delayLeft = 0.0;
  }
  // Taken before the getter can run, so a kill or restart from inside it is noticed as well.
  const uint64_t version = s->version;
  if (!s->started) {
    s->CaptureStart();  // may run a float tween's getter
    s->started = true;
    if (!s->OwnersAlive()) s->alive = false;
    if (!s->alive || s->version != version) return;
  }

  // How many loops end in this advance, and where the value stands afterwards.
  int stepsEnded = 0;
  bool finished = false;
  int loop = 0;
  float fraction = 0.0f;
  // The -1 for endless tweens equals no real count, so neither branch below ever finishes them.
  const int remaining = s->Infinite() ? -1 : s->LoopCount() - s->completedLoops;
  if (s->duration <= 0.0f) {
    // A zero-length loop ends on every advance.
    stepsEnded = 1;
    // At most one zero-length loop ends per advance, so three loops take three frames, and an
    // endless one does not hang the frame.
    finished = remaining == 1;
    loop = s->completedLoops;
    fraction = 1.0f;
    ++s->completedLoops;
  } else {
    s->elapsed += t;
    // A long frame can end several loops: with duration 0.5 and elapsed 1.2, two end and 0.2 s
    // remains, so loop 2 stands at fraction 0.4.
    double ended = std::floor((s->elapsed + kTimeEpsilon) / s->duration);
    if (remaining >= 0 && ended >= remaining) {
      stepsEnded = remaining;
      finished = true;
      loop = s->LoopCount() - 1;
      // The last loop is held at its exact end, and time left over is dropped.
      fraction = 1.0f;
      s->completedLoops = s->LoopCount();
      s->elapsed = s->duration;
    } else {
      stepsEnded = static_cast<int>(ended);
      s->completedLoops += stepsEnded;
      // The epsilon can count a loop as ended slightly early, which would leave a tiny negative
      // remainder; the max turns it into 0.
      s->elapsed = std::max(0.0, s->elapsed - ended * s->duration);
      loop = s->completedLoops;
      fraction = static_cast<float>(std::clamp(s->elapsed / s->duration, 0.0, 1.0));
    }
  }

  // Only the final position of this advance is written, even if several loops ended;
  // onStepComplete still runs once for each of them.
  s->WriteAt(loop, s->Eased(loop, fraction));
  if (!Call(s, s->def.onUpdate, version)) return;
  for (int k = 0; k < stepsEnded; ++k) {
    if (!Call(s, s->def.onStepComplete, version)) return;
  }
  if (finished) {
    // Marked dead before onComplete, so inside it the tween's handle is already inert and a kill
    // does nothing.
    s->alive = false;
    ++s->version;
    if (s->def.onComplete) s->def.onComplete();
  }
}

void TweenManager::Compact() {
  for (auto& s : tweens_) {
    if (s->alive && !s->OwnersAlive()) s->alive = false;  // paused tweens of destroyed targets
  }
  // erase_if keeps the order of the remaining entries, and with it the order in which tweens
  // write.
  std::erase_if(tweens_, [](const StatePtr& s) { return !s->alive; });
}

}  // namespace vt
