// TweenDef: the options of one tween, copied when the tween is created. Every default is
// written here; a default-constructed TweenDef is "out-quad, no delay, play once".
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/tween/ease.h"

namespace vt {

// What happens at the end of each loop.
enum class LoopType {
  Restart,      // jump back to the start value and play forwards again
  Yoyo,         // play the next loop backwards (back and forth)
  Incremental,  // continue from the end value by the same change again
};

// How rotation tweens turn.
enum class RotateMode {
  Shortest,  // the shortest way to the end orientation (never more than 180 degrees)
  Euler,     // interpolate the Euler angles themselves: 0 -> 720 about z turns twice
};

// How path tweens join their points.
enum class PathType {
  Linear,      // straight segments
  CatmullRom,  // a smooth curve through every point
};

enum class Axis { X, Y, Z };

struct TweenDef {
  float delay = 0.0f;                      // seconds before the first loop starts, >= 0
  Ease ease = kDefaultEase;                // out-quad
  std::function<float(float)> easeCurve;   // when set, replaces `ease`: maps 0..1 to eased progress
  int loops = 1;                           // plays in all; -1 (any negative) forever; 0 counts as 1
  LoopType loopType = LoopType::Restart;
  bool relative = false;                   // the end value is an offset from the start value
  bool snapping = false;                   // round written positions, scales, angles, floats to integers
  bool ignoreTimeScale = false;            // advance by unscaled time (keeps going at time scale 0)
  std::string id;                          // name for KillById / RestartById; may be empty
  Ref<Object> link;                        // optional extra owner: the tween dies silently with it
  RotateMode rotateMode = RotateMode::Shortest;  // rotation tweens only
  PathType pathType = PathType::Linear;          // path tweens only
  bool orientToPath = false;  // path tweens only: turn about z so the x axis follows the path
  std::function<void()> onUpdate;        // after every frame's new value is written
  std::function<void()> onStepComplete;  // at the end of each loop, the last one included
  std::function<void()> onComplete;      // once, after the last loop (or Kill with complete)
};

// Parse "restart", "yoyo", "incremental" (ignoring case, dashes, underscores and spaces).
bool ParseLoopType(std::string_view name, LoopType& out);

}  // namespace vt
