// Concave outlines cut into convex pieces: the pieces cover exactly the outline's area (holes
// left out), each is convex and small enough for the physics engine.
#include "platform/physics2d/convex_decomposition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vt {
namespace {

std::vector<Vec2> Ring(int n, float radius, float phase = 0.0f) {
  std::vector<Vec2> r;
  for (int i = 0; i < n; ++i) {
    float a = phase + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
    r.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return r;
}

// A gear-like path as the gear builder lays it out: the inner ring, its first point again, the
// toothed outer ring (root, outer, tip, tip, outer, root per tooth), its first point again.
std::vector<Vec2> GearPath(int teeth, float inner, float root, float tip) {
  std::vector<Vec2> path = Ring(2 * teeth, inner);
  path.push_back(path.front());
  size_t outerStart = path.size();
  for (int j = 0; j < teeth; ++j) {
    float a0 = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(teeth);
    float step = 2.0f * kPi / static_cast<float>(teeth);
    auto at = [&](float r, float f) { return Vec2{r * std::cos(a0 + f * step), r * std::sin(a0 + f * step)}; };
    path.push_back(at(root, 0.0f));
    path.push_back(at(root + 0.3f * (tip - root), 0.15f));
    path.push_back(at(tip, 0.2f));
    path.push_back(at(tip, 0.3f));
    path.push_back(at(root + 0.3f * (tip - root), 0.35f));
    path.push_back(at(root, 0.5f));
  }
  path.push_back(path[outerStart]);
  return path;
}

double PiecesArea(const ConvexDecomposition& d) {
  double a = 0.0;
  for (const auto& p : d.pieces) a += SignedArea(p);
  return a;
}

void ExpectConvexPieces(const ConvexDecomposition& d, int maxVertices) {
  for (const auto& piece : d.pieces) {
    ASSERT_GE(piece.size(), 3u);
    EXPECT_LE(static_cast<int>(piece.size()), maxVertices);
    EXPECT_GT(SignedArea(piece), 0.0f) << "pieces run counter-clockwise";
    for (size_t i = 0; i < piece.size(); ++i) {
      Vec2 a = piece[i];
      Vec2 b = piece[(i + 1) % piece.size()];
      Vec2 c = piece[(i + 2) % piece.size()];
      EXPECT_GE(Vec2::Cross(b - a, c - b), -1e-5f) << "reflex corner in a piece";
    }
  }
}

struct OutlineCase {
  std::string name;
  std::vector<Vec2> outline;
  double area;  // expected area of the solid part
};

class DecomposeTest : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(DecomposeTest, PiecesAreConvexAndCoverTheSolidArea) {
  const OutlineCase& c = GetParam();
  ConvexDecomposition d = DecomposeConvex(c.outline, 8);
  EXPECT_TRUE(d.complete);
  ASSERT_FALSE(d.pieces.empty());
  ExpectConvexPieces(d, 8);
  EXPECT_NEAR(PiecesArea(d), c.area, 1e-3 * c.area);
}

std::vector<OutlineCase> Cases() {
  std::vector<OutlineCase> v;
  v.push_back({"square_clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1.0});
  v.push_back({"l_shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3.0});
  // A five-pointed star: ten corners, five of them reflex.
  std::vector<Vec2> star;
  for (int i = 0; i < 10; ++i) {
    float r = i % 2 == 0 ? 2.0f : 0.8f;
    float a = kPi / 2.0f + kPi * static_cast<float>(i) / 5.0f;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  v.push_back({"star", star, std::fabs(SignedArea(star))});
  // Collinear points and a repeated point on the way.
  v.push_back({"collinear_and_repeats", {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}, 4.0});
  // A proper keyhole: outer square, bridge in, hole walked the other way, bridge out.
  v.push_back({"keyhole",
               {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 2}, {1, 2}, {1, 3}, {3, 3}, {3, 1}, {1, 1}, {1, 2}, {0, 2}},
               16.0 - 4.0});
  std::vector<Vec2> gear = GearPath(12, 0.3f, 1.0f, 1.3f);
  std::vector<Vec2> outer(gear.begin() + 25, gear.end() - 1);
  v.push_back({"gear_outline", gear, std::fabs(SignedArea(outer)) - std::fabs(SignedArea(Ring(24, 0.3f)))});
  return v;
}

INSTANTIATE_TEST_SUITE_P(Outlines, DecomposeTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(DecomposeLimitsTest, SmallerVertexLimitGivesMorePiecesOfThatSize) {
  std::vector<Vec2> circle = Ring(32, 1.0f);
  ConvexDecomposition eight = DecomposeConvex(circle, 8);
  ConvexDecomposition three = DecomposeConvex(circle, 3);
  ExpectConvexPieces(eight, 8);
  ExpectConvexPieces(three, 3);
  EXPECT_EQ(three.pieces.size(), 30u);  // a triangulation
  EXPECT_LT(eight.pieces.size(), three.pieces.size());
  EXPECT_NEAR(PiecesArea(eight), std::fabs(SignedArea(circle)), 1e-4);
}

TEST(DecomposeLimitsTest, DegenerateOutlinesGiveNoPieces) {
  EXPECT_TRUE(DecomposeConvex({{0, 0}, {1, 1}}, 8).pieces.empty());
  EXPECT_TRUE(DecomposeConvex({{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 8).pieces.empty());  // a line
  EXPECT_TRUE(DecomposeConvex({{1, 1}, {1, 1}, {1, 1}}, 8).pieces.empty());
  EXPECT_EQ(CountDistinctPoints({{0, 0}, {0, 0}, {1, 0}, {1, 0}}, 1e-6f), 2);
}

TEST(DecomposeLimitsTest, PointInTheGearsHoleIsOutsideEveryPiece) {
  ConvexDecomposition d = DecomposeConvex(GearPath(8, 0.4f, 1.0f, 1.2f), 8);
  auto inside = [&](Vec2 p) {
    for (const auto& piece : d.pieces) {
      bool in = true;
      for (size_t i = 0; i < piece.size() && in; ++i) {
        in = Vec2::Cross(piece[(i + 1) % piece.size()] - piece[i], p - piece[i]) >= 0.0f;
      }
      if (in) return true;
    }
    return false;
  };
  EXPECT_FALSE(inside({0.0f, 0.0f}));
  EXPECT_FALSE(inside({0.2f, 0.1f}));
  EXPECT_TRUE(inside({0.7f, 0.0f}));
  EXPECT_TRUE(inside({0.0f, -0.7f}));
}

}  // namespace
}  // namespace vt
