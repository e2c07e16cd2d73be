// The state of one tween, shared by TweenManager (which owns it) and Tween handles (which
// watch it weakly). Only the tween module's own files include this.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/tween/tween_def.h"
#include "platform/tween/tween_path.h"

namespace vt {
class TweenManager;
class ColorTarget;
}  // namespace vt

namespace vt::detail {

enum class TweenKind {
  Position, LocalPosition, PositionAxis, LocalPositionAxis,
  Rotation, LocalRotation, Scale, ScaleAxis,
  Color, Alpha, Float, Path, LocalPath,
};

// Up to four numbers: a position, scale or Euler angles (x y z), a quaternion (x y z w), a colour
// (r g b a) or a single value in [0].
using TweenValue = std::array<float, 4>;

struct TweenState {
  TweenManager* manager = nullptr;
  TweenKind kind = TweenKind::Float;
  Axis axis = Axis::X;
  TweenDef def;
  float duration = 0.0f;  // seconds per loop, >= 0

  // What it animates (one of these, by kind).
  Ref<Transform> transform;
  ColorTarget* color = nullptr;  // valid while `target` is alive
  std::function<float()> getter;
  std::function<void(float)> setter;

  // What it lives as long as: the animated thing (or a float tween's target) and def.link.
  Ref<Object> target;
  bool hasTarget = false;
  bool hasLink = false;

  // The end as given at creation (an offset when relative).
  TweenValue endInput{};
  std::vector<Vec3> pathInput;

  // Captured when the first loop starts.
  TweenValue start{};
  TweenValue end{};
  TweenPath path;
  float loopAngle = 0.0f;      // incremental shortest rotations: turn per loop, degrees
  Vec3 loopAxis{0, 0, 1};

  // Progress.
  double delayLeft = 0.0;      // seconds of delay still to wait
  double elapsed = 0.0;        // seconds into the current loop
  int completedLoops = 0;
  bool started = false;        // start values captured
  bool paused = false;
  bool alive = true;           // false once finished, killed or dropped
  uint64_t version = 0;        // bumped by Restart and Kill, so a running update can tell

  bool OwnersAlive() const;
  bool Infinite() const { return def.loops < 0; }
  int LoopCount() const { return def.loops == 0 ? 1 : def.loops; }

  void CaptureStart();
  // Eased progress of `loop` at linear `fraction`, with yoyo loops running backwards.
  float Eased(int loop, float fraction) const;
  // Writes the value of `loop` at eased progress `eased` (may leave 0..1 for back/elastic).
  void WriteAt(int loop, float eased);
  // Writes the value at the end of the last loop (of the current loop when it loops forever).
  void WriteFinal();
  // Writes the value at the very start (loop 0, progress 0).
  void WriteStart() { WriteAt(0, 0.0f); }

 private:
  TweenValue Read() const;
  void Write(const TweenValue& v, Vec3 pathDirection);
};

}  // namespace vt::detail
