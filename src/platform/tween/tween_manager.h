// TweenManager: the scene's tween engine (a SceneSystem; scene.GetOrAddSystem<TweenManager>()).
// Creates and advances tweens of transforms, colours and plain numbers, and kills them singly,
// by target or by id.
//
// Timing, once per frame in the tweens phase (after routines, before LateUpdate):
// - A tween created before that phase (Start, Update, a routine) is advanced by the same frame's
//   time, its delay counting down first; the remainder of the frame past the delay moves it.
//   A tween created inside a tween callback first advances in the next frame. Creating a tween
//   never writes a value by itself.
// - The start value is read when the first loop starts (after the delay), not at creation.
// - Each advance writes the value, then calls onUpdate, then onStepComplete once per loop that
//   ended in this advance, then, after the last loop, onComplete. A tween is no longer active
//   while its onComplete runs.
// - Tweens advance by the scaled frame time unless TweenDef::ignoreTimeScale asks for unscaled.
// - A tween whose animated thing, target or link is destroyed is dropped without any callback;
//   tweens keep running on inactive objects.
// - Callbacks may create, kill, pause or restart any tween, including the one calling back.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/scene_system.h"
#include "platform/core/transform.h"
#include "platform/tween/color_target.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_def.h"

namespace vt {

class Scene;
namespace detail {
enum class TweenKind;
}

class TweenManager : public SceneSystem {
 public:
  explicit TweenManager(Scene& scene);
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Transform tweens; `duration` is seconds per loop (>= 0). Each lives as long as the transform.
  Tween Move(Transform& t, Vec3 end, float duration, TweenDef def = {});       // world position
  Tween MoveLocal(Transform& t, Vec3 end, float duration, TweenDef def = {});  // local position
  Tween MoveAxis(Transform& t, Axis axis, float end, float duration, TweenDef def = {});  // one world axis
  Tween MoveLocalAxis(Transform& t, Axis axis, float end, float duration, TweenDef def = {});
  // Rotation to Euler angles in degrees, world or local; def.rotateMode picks the way round.
  Tween Rotate(Transform& t, Vec3 endEuler, float duration, TweenDef def = {});
  Tween RotateLocal(Transform& t, Vec3 endEuler, float duration, TweenDef def = {});
  Tween Scale(Transform& t, Vec3 end, float duration, TweenDef def = {});  // local scale
  Tween Scale(Transform& t, float end, float duration, TweenDef def = {});  // all three axes
  Tween ScaleAxis(Transform& t, Axis axis, float end, float duration, TweenDef def = {});
  // Along a path that starts at the position the mover has when the tween starts and then goes
  // through `points` in order (offsets from that start when relative), at constant speed.
  Tween MovePath(Transform& t, std::vector<Vec3> points, float duration, TweenDef def = {});
  Tween MoveLocalPath(Transform& t, std::vector<Vec3> points, float duration, TweenDef def = {});

  // Colour tweens. The target is normally a component, and the tween lives as long as it; any
  // other ColorTarget needs def.link and must outlive that link. Fade changes only alpha.
  Tween ColorTo(ColorTarget& target, Color end, float duration, TweenDef def = {});
  Tween Fade(ColorTarget& target, float alpha, float duration, TweenDef def = {});

  // A number reached through a getter and a setter. The tween lives as long as `target` when one
  // is given; without one the caller keeps the lambdas' captures alive.
  Tween Float(Ref<Object> target, std::function<float()> getter, std::function<void(float)> setter, float end,
              float duration, TweenDef def = {});

  void Kill(Tween tween, bool complete = false);
  // Every tween that animates `target`, has it as target or link, or, when `target` is a
  // GameObject, animates one of its components (its transform, its sprite). Returns the count.
  int KillAll(const Object& target, bool complete = false);
  int KillById(std::string_view id, bool complete = false);
  void Pause(Tween tween);
  void Play(Tween tween);
  void Restart(Tween tween);
  int RestartById(std::string_view id);

  // Tweens not yet finished or killed.
  size_t ActiveCount() const;
  bool IsTweening(const Object& target) const;

  void OnTweens(float dt) override;

 private:
  friend class Tween;
  using StatePtr = std::shared_ptr<detail::TweenState>;

  Tween Add(StatePtr state, TweenDef& def, float duration);
  Tween AddTransform(detail::TweenKind kind, Transform& t, Vec3 end, float duration, TweenDef& def);
  void Advance(const StatePtr& s, float dt);
  void KillState(const StatePtr& s, bool complete);
  void RestartState(detail::TweenState& s);
  bool Matches(const detail::TweenState& s, const Object& target) const;
  // Runs a callback; false when the tween was killed, restarted or lost its owners meanwhile.
  bool Call(const StatePtr& s, const std::function<void()>& callback, uint64_t version);
  void Compact();

  Scene& scene_;
  std::vector<StatePtr> tweens_;
  int advancing_ = 0;  // nesting of OnTweens; dead entries are removed only outside it
};

}  // namespace vt
