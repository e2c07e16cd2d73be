// Easing curves at known points and the parsing of their names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/tween/ease.h"

namespace vt {
namespace {

// Checks ApplyEase and the name functions over the curves listed here. One suite takes each listed
// curve through its end points, the clamp and a name round trip, so a curve missing from this
// array gets none of those checks. Separate tables then pin values at single points and the
// spellings ParseEase takes or refuses, and two sampled tests look at the range that the back and
// bounce curves cover.
constexpr Ease kAllEases[] = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,     Ease::InOutSine,    Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,    Ease::InOutCubic,   Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,    Ease::InOutQuint,   Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo, Ease::InCirc,     Ease::OutCirc,     Ease::InOutCirc,    Ease::InBack,    Ease::OutBack,
    Ease::InOutBack, Ease::InElastic,  Ease::OutElastic,  Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

class EveryEase : public ::testing::TestWithParam<Ease> {};

TEST_P(EveryEase, StartsAtZeroEndsAtOneAndClampsOutside) {
  Ease e = GetParam();
  EXPECT_NEAR(ApplyEase(e, 0.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(ApplyEase(e, 1.0f), 1.0f, 1e-6f);
  // Exact equality, because outside 0 to 1 the result is the end value and not the formula:
  // unclamped, in-back would give about -0.763 at -0.5.
  EXPECT_EQ(ApplyEase(e, -0.5f), 0.0f);
  EXPECT_EQ(ApplyEase(e, 1.5f), 1.0f);
  // Near the ends every curve is continuous (no jump at the clamp).
  EXPECT_NEAR(ApplyEase(e, 1e-6f), 0.0f, 0.01f);
  // The wide 0.01 is for steep curves: in-circ, 1 - sqrt(1 - t * t), is still about 0.0014 below 1
  // here.
  EXPECT_NEAR(ApplyEase(e, 1.0f - 1e-6f), 1.0f, 0.01f);
}

TEST_P(EveryEase, NameRoundTrips) {
  Ease e = GetParam();
  // For Linear itself the comparison below would hold even if nothing were written, so the
  // returned true matters as well.
  Ease parsed = Ease::Linear;
  ASSERT_TRUE(ParseEase(EaseName(e), parsed)) << EaseName(e);
  EXPECT_EQ(parsed, e);
}

INSTANTIATE_TEST_SUITE_P(Eases, EveryEase, ::testing::ValuesIn(kAllEases),
                         [](const auto& info) {
                           std::string n(EaseName(info.param));
                           // Test names may not contain hyphens, so in-out-quad becomes inoutquad.
                           std::erase(n, '-');
                           return n;
                         });

struct EasePoint {
  Ease ease;
  float t;
  float expected;
};

// The expected numbers come from the formulas, and an out curve is its in curve mirrored, 1 - in(1
// - t). For example, out-quint at 0.5 is 1 - 0.5^5 = 0.96875, and in-elastic at 0.9 is 1 - 1.25 =
// -0.25, from out-elastic at 0.1.
class EaseAtPoint : public ::testing::TestWithParam<EasePoint> {};

TEST_P(EaseAtPoint, MatchesTheStandardCurve) {
  const EasePoint& p = GetParam();
  EXPECT_NEAR(ApplyEase(p.ease, p.t), p.expected, 1e-4f) << EaseName(p.ease) << " at " << p.t;
}

INSTANTIATE_TEST_SUITE_P(
    KnownValues, EaseAtPoint,
    ::testing::Values(EasePoint{Ease::Linear, 0.3f, 0.3f}, EasePoint{Ease::InQuad, 0.5f, 0.25f},
                      EasePoint{Ease::OutQuad, 0.5f, 0.75f}, EasePoint{Ease::InOutQuad, 0.25f, 0.125f},
                      EasePoint{Ease::InOutQuad, 0.75f, 0.875f}, EasePoint{Ease::InCubic, 0.5f, 0.125f},
                      EasePoint{Ease::OutCubic, 0.5f, 0.875f}, EasePoint{Ease::InOutCubic, 0.25f, 0.0625f},
                      EasePoint{Ease::InQuart, 0.5f, 0.0625f}, EasePoint{Ease::OutQuint, 0.5f, 0.96875f},
                      EasePoint{Ease::InSine, 0.5f, 0.2928932f}, EasePoint{Ease::OutSine, 0.5f, 0.7071068f},
                      EasePoint{Ease::InOutSine, 0.5f, 0.5f}, EasePoint{Ease::InExpo, 0.5f, 0.03125f},
                      EasePoint{Ease::OutExpo, 0.5f, 0.96875f}, EasePoint{Ease::InOutExpo, 0.5f, 0.5f},
                      EasePoint{Ease::InCirc, 0.5f, 0.1339746f}, EasePoint{Ease::OutCirc, 0.5f, 0.8660254f},
                      // Back: c3 t^3 - c1 t^2 with c1 = 1.70158, c3 = 2.70158.
                      EasePoint{Ease::InBack, 0.5f, -0.0876975f}, EasePoint{Ease::OutBack, 0.5f, 1.0876975f},
                      EasePoint{Ease::InOutBack, 0.5f, 0.5f}, EasePoint{Ease::OutBounce, 0.2f, 0.3025f},
                      EasePoint{Ease::OutBounce, 0.5f, 0.765625f}, EasePoint{Ease::OutBounce, 0.8f, 0.94f},
                      EasePoint{Ease::InBounce, 0.5f, 0.234375f}, EasePoint{Ease::InOutBounce, 0.5f, 0.5f},
                      EasePoint{Ease::OutElastic, 0.1f, 1.25f}, EasePoint{Ease::InElastic, 0.9f, -0.25f}));

TEST(EaseShape, BackDipsBelowZeroAndOvershootsOne) {
  float lowest = 1.0f;
  float highest = 0.0f;
  // Steps of 0.01 pass t = 0.42, next to in-back's lowest point at 2 * 1.70158 / (3 * 2.70158) =
  // 0.4199; out-back peaks at the mirrored 0.58.
  for (int i = 1; i < 100; ++i) {
    float t = static_cast<float>(i) / 100.0f;
    lowest = std::min(lowest, ApplyEase(Ease::InBack, t));
    highest = std::max(highest, ApplyEase(Ease::OutBack, t));
  }
  // The 1.70158 overshoot gives a 10 % dip / overshoot.
  EXPECT_NEAR(lowest, -0.1f, 0.003f);
  EXPECT_NEAR(highest, 1.1f, 0.003f);
}

TEST(EaseShape, BounceStaysWithinZeroAndOne) {
  for (int i = 0; i <= 200; ++i) {
    float t = static_cast<float>(i) / 200.0f;
    for (Ease e : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
      float v = ApplyEase(e, t);
      // The small margin allows for float rounding only; a real dip like that of the back curves
      // would fail.
      EXPECT_GE(v, -1e-6f) << EaseName(e) << " at " << t;
      EXPECT_LE(v, 1.0f + 1e-6f) << EaseName(e) << " at " << t;
    }
  }
}

struct NameCase {
  const char* text;
  bool ok;
  // Not looked at when ok is false; the failing rows hold Linear as a filler.
  Ease ease;
};

class EaseNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(EaseNames, ParseIgnoresCaseAndSeparators) {
  const NameCase& c = GetParam();
  // No row expects this curve, so a success that writes nothing and a failure that writes
  // something both show up.
  Ease e = Ease::InOutElastic;  // left alone on failure
  EXPECT_EQ(ParseEase(c.text, e), c.ok) << c.text;
  EXPECT_EQ(e, c.ok ? c.ease : Ease::InOutElastic) << c.text;
}

// The ease prefix is optional but is no name alone, "in out" gives a direction without a curve,
// and "out-quadratic" shows that a known name followed by more letters is refused.
INSTANTIATE_TEST_SUITE_P(
    Names, EaseNames,
    ::testing::Values(NameCase{"linear", true, Ease::Linear}, NameCase{"Linear", true, Ease::Linear},
                      NameCase{"in-back", true, Ease::InBack}, NameCase{"out-back", true, Ease::OutBack},
                      NameCase{"in-out-quad", true, Ease::InOutQuad}, NameCase{"InOutQuad", true, Ease::InOutQuad},
                      NameCase{"OutBack", true, Ease::OutBack}, NameCase{"in_quad", true, Ease::InQuad},
                      NameCase{"easeOutBounce", true, Ease::OutBounce}, NameCase{"OUT-QUAD", true, Ease::OutQuad},
                      NameCase{"", false, Ease::Linear}, NameCase{"ease", false, Ease::Linear},
                      NameCase{"out-quadratic", false, Ease::Linear}, NameCase{"flash", false, Ease::Linear},
                      NameCase{"in out", false, Ease::Linear}));

TEST(EaseDefault, IsOutQuad) { EXPECT_EQ(kDefaultEase, Ease::OutQuad); }

}  // namespace
}  // namespace vt
