// TweenPreset: a tween described by plain fields on a scene object (set in templates), played on
// the object itself, and restarted by its id (RestartById) — e.g. a button's "In"/"Out" animations.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_def.h"

namespace vt {

class GameObject;
class Scene;

// What a preset animates on its own object.
enum class TweenPresetType {
  Move, LocalMove,                          // position to endValue
  MoveX, MoveY, MoveZ,                      // one world coordinate to endFloat
  LocalMoveX, LocalMoveY, LocalMoveZ,       // one local coordinate to endFloat
  Rotate, LocalRotate,                      // Euler angles (degrees) to endValue
  Scale,                                    // local scale to endValue
  Color,                                    // colour of the object's colour target to endColor
  Fade,                                     // alpha of the object's colour target to endFloat
};

// Parses the names above ("LocalMoveX", "local-move-x", "fade"), ignoring case and separators.
bool ParseTweenPresetType(std::string_view name, TweenPresetType& out);

class TweenPreset : public Component {
 public:
  // ---- template fields ----
  TweenPresetType type = TweenPresetType::Move;
  Vec3 endValue{};                   // Move/LocalMove: position; Rotate: Euler degrees; Scale: scale
  float endFloat = 0.0f;             // one-axis moves: the coordinate; Fade: alpha, 0..1
  Color endColor = Color::White();   // Color
  float duration = 1.0f;             // seconds per loop, >= 0
  float delay = 0.0f;                // seconds before it starts, >= 0
  std::string ease;                  // easing name such as "out-back"; empty: the default (out-quad)
  int loops = 1;                     // plays in all; -1 forever
  LoopType loopType = LoopType::Restart;
  std::string id;                    // what RestartById finds it by; may be empty
  bool autoplay = true;              // starts on the object's first frame
  bool relative = false;             // the end value is an offset from the value at the start
  bool snapping = false;             // round written values to whole numbers
  bool ignoreTimeScale = false;      // keeps going at time scale 0
  RotateMode rotateMode = RotateMode::Shortest;  // Rotate/LocalRotate

  // ---- operations ----
  // Resumes a paused tween, or starts a new one from the object's current values.
  void Play();
  void Pause();
  // Kills the running tween (without completing it) and starts a new one from the current
  // values, so "collapse" and "expand" presets work from wherever the object is.
  void Restart();
  void Kill(bool complete = false);
  // The running tween (inert before the first play and after it ends).
  Tween tween() const { return tween_; }

  // ---- lifecycle ----
  // A preset that is disabled, or whose object is deactivated, holds its tween paused.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Launch();

  Tween tween_;
  bool heldByDisable_ = false;
};

// Restarts every active and enabled preset with this id in the scene / on this object. Returns
// how many were restarted.
int RestartById(Scene& scene, std::string_view id);
int RestartById(GameObject& object, std::string_view id);

}  // namespace vt
