/*
 * Computes easing curves and translates between their enum values and names. ApplyEase settles
 * both ends of the range first, so the formulas below it see only t strictly between 0 and 1.
 * ParseEase reduces a name to a compact lower-case key and looks it up in the same table from
 * which EaseName takes the dashed form, so the two agree. Nothing here keeps state between calls.
 */
#include "platform/tween/ease.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/core/math.h"

namespace vt {

namespace {

struct EaseEntry {
  Ease ease;
  std::string_view name;     // dashed form, as EaseName gives it
  std::string_view compact;  // lower case without separators, as ParseEase compares
};

// Both lookups search by content, so the order of rows is free. A new curve needs a row here, a
// larger array size and a case in ApplyEase. If the size grows without a row, the spare entry has
// empty names, and an empty key would match it as Linear.
constexpr std::array<EaseEntry, 31> kEases{{
    {Ease::Linear, "linear", "linear"},
    {Ease::InSine, "in-sine", "insine"},
    {Ease::OutSine, "out-sine", "outsine"},
    {Ease::InOutSine, "in-out-sine", "inoutsine"},
    {Ease::InQuad, "in-quad", "inquad"},
    {Ease::OutQuad, "out-quad", "outquad"},
    {Ease::InOutQuad, "in-out-quad", "inoutquad"},
    {Ease::InCubic, "in-cubic", "incubic"},
    {Ease::OutCubic, "out-cubic", "outcubic"},
    {Ease::InOutCubic, "in-out-cubic", "inoutcubic"},
    {Ease::InQuart, "in-quart", "inquart"},
    {Ease::OutQuart, "out-quart", "outquart"},
    {Ease::InOutQuart, "in-out-quart", "inoutquart"},
    {Ease::InQuint, "in-quint", "inquint"},
    {Ease::OutQuint, "out-quint", "outquint"},
    {Ease::InOutQuint, "in-out-quint", "inoutquint"},
    {Ease::InExpo, "in-expo", "inexpo"},
    {Ease::OutExpo, "out-expo", "outexpo"},
    {Ease::InOutExpo, "in-out-expo", "inoutexpo"},
    {Ease::InCirc, "in-circ", "incirc"},
    {Ease::OutCirc, "out-circ", "outcirc"},
    {Ease::InOutCirc, "in-out-circ", "inoutcirc"},
    {Ease::InBack, "in-back", "inback"},
    {Ease::OutBack, "out-back", "outback"},
    {Ease::InOutBack, "in-out-back", "inoutback"},
    {Ease::InElastic, "in-elastic", "inelastic"},
    {Ease::OutElastic, "out-elastic", "outelastic"},
    {Ease::InOutElastic, "in-out-elastic", "inoutelastic"},
    {Ease::InBounce, "in-bounce", "inbounce"},
    {Ease::OutBounce, "out-bounce", "outbounce"},
    {Ease::InOutBounce, "in-out-bounce", "inoutbounce"},
}};

// In / out / in-out of the power curves t^n.
float InPow(float t, int n) { return std::pow(t, static_cast<float>(n)); }
// The in curve turned round in both time and value: for n = 2 and t = 0.5 it gives 1 - 0.25 =
// 0.75.
float OutPow(float t, int n) { return 1.0f - std::pow(1.0f - t, static_cast<float>(n)); }
float InOutPow(float t, int n) {
  return t < 0.5f ? std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n))
                  : 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(n)) / 2.0f;
}

// Four parabolas of equal steepness. Each later one is shifted to its own centre and raised, so
// that neighbours meet at 1: at t = 1 / 2.75 the first gives 1, and the second starts there from
// 0.25 + 0.75.
float OutBounce(float t) {
  constexpr float n1 = 7.5625f;
  constexpr float d1 = 2.75f;
  if (t < 1.0f / d1) return n1 * t * t;
  if (t < 2.0f / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

}  // namespace

float ApplyEase(Ease ease, float t) {
  // The early returns make the ends exact, which some formulas do not: InExpo at 0 would give
  // 2^-10, about 0.001. They also keep the square roots below from going negative.
  if (!(t > 0.0f)) return 0.0f;  // also catches NaN
  if (t >= 1.0f) return 1.0f;
  constexpr float c1 = kBackOvershoot;
  constexpr float c2 = kBackOvershoot * 1.525f;  // in-out back overshoots the same on both halves
  // One more than c1, so that InBack, c3 - c1 at t = 1, ends at exactly 1.
  constexpr float c3 = kBackOvershoot + 1.0f;
  constexpr float c4 = 2.0f * kPi / 3.0f;        // elastic period 0.3
  constexpr float c5 = 2.0f * kPi / 4.5f;        // in-out elastic period 0.45
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
    // The squared term wins early on, so the value first dips below 0: at t = 0.5 it is about
    // 0.338 - 0.425 = -0.088.
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: {
      float u = t - 1.0f;
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        float u = 2.0f * t;
        return u * u * ((c2 + 1.0f) * u - c2) / 2.0f;
      }
      float u = 2.0f * t - 2.0f;
      return (u * u * ((c2 + 1.0f) * u + c2) + 2.0f) / 2.0f;
    }
    case Ease::InElastic: return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
    // The 0.75 is a quarter of the sine's period of 3 in units of 10t, so at t = 0 the sine is -1
    // and the curve starts at 0. The power of two then shrinks the swing around 1.
    case Ease::OutElastic: return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                      : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f + 1.0f;
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      // Each half runs a full bounce at double speed and half height: t = 0.25 gives (1 -
      // OutBounce(0.5)) / 2 = (1 - 0.765625) / 2, about 0.117.
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached only by a value that is not one of the enumerators, which then plays as linear.
  return t;
}

bool ParseEase(std::string_view name, Ease& out) {
  std::string compact;
  compact.reserve(name.size());
  for (char c : name) {
    if (c == '-' || c == '_' || c == ' ') continue;
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // can hold.
    compact.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  std::string_view key = compact;
  // "easeOutBounce" has become "easeoutbounce" and is cut to "outbounce". A bare "ease" is kept
  // whole and matches no row.
  if (key.starts_with("ease") && key.size() > 4) key.remove_prefix(4);
  for (const EaseEntry& e : kEases) {
    if (e.compact == key) {
      out = e.ease;
      return true;
    }
  }
  return false;
}

std::string_view EaseName(Ease ease) {
  for (const EaseEntry& e : kEases) {
    if (e.ease == ease) return e.name;
  }
  return "linear";
}

}  // namespace vt
