// Rotations: Euler angles survive a round trip through quaternions.
#include <gtest/gtest.h>

#include "platform/core/math.h"

namespace vt {
namespace {

class EulerRoundTripTest : public ::testing::TestWithParam<Vec3> {};

TEST_P(EulerRoundTripTest, EulerAnglesGiveBackTheSameRotation) {
  Quat q = Quat::Euler(GetParam());
  Quat back = Quat::Euler(q.EulerAngles());
  // Compares the rotations, not the angles: different triples can mean the same turn, such as 200
  // and -160 degrees about one axis.
  EXPECT_LT(Quat::Angle(q, back), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTripTest,
                         ::testing::Values(Vec3{0, 0, 0}, Vec3{0, 0, 90}, Vec3{10, 20, 30}, Vec3{-45, 60, 170},
                                           Vec3{80, -30, 200}, Vec3{0, 0, -135}));

TEST(MathTest, ZDegreesAndRotationOfVectors) {
  Quat q = Quat::Euler(0, 0, 90);
  EXPECT_NEAR(q.ZDegrees(), 90.0f, 1e-4f);
  // A positive turn about z is counterclockwise, so the x axis lands on the y axis.
  Vec3 v = q * Vec3{1, 0, 0};
  EXPECT_NEAR(v.x, 0.0f, 1e-5f);
  EXPECT_NEAR(v.y, 1.0f, 1e-5f);
  Color c;
  EXPECT_TRUE(Color::FromHex("#ff8000", c));
  // Hex 80 is 128, scaled by 255 to the range 0 to 1.
  EXPECT_FLOAT_EQ(c.g, 128.0f / 255.0f);
  EXPECT_FALSE(Color::FromHex("#ff80", c));
}

}  // namespace
}  // namespace vt
