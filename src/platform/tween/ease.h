// Easing curves for tweens: the standard named curves (linear and in / out / in-out of sine,
// quad, cubic, quart, quint, expo, circ, back, elastic, bounce), parsed from their usual names.
#pragma once

#include <string_view>

namespace vt {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// The easing of every tween that names none.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Overshoot of the back curves (about 10 % past the end).
constexpr float kBackOvershoot = 1.70158f;

// Eased progress for linear progress t in [0, 1]. Every curve gives 0 at 0 and 1 at 1; back and
// elastic leave [0, 1] in between. t outside [0, 1] is clamped.
float ApplyEase(Ease ease, float t);

// Parses the usual names, ignoring case, dashes, underscores and spaces, with or without an
// "ease" prefix: "linear", "out-quad", "InOutQuad", "in_back", "easeOutBounce". False (out left
// unchanged) for anything else.
bool ParseEase(std::string_view name, Ease& out);

// The dashed lower-case name ("in-out-quad"), which ParseEase reads back.
std::string_view EaseName(Ease ease);

}  // namespace vt
