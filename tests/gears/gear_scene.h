// Shared set-up of the gear tests: a real scene (2D and 3D physics, renderer components) with
// helpers to build gears through the toolkit and to run physics frames.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "gears/gear.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"

namespace vantrel::gears_test {

inline constexpr float kFrame = 1.0f / 60.0f;

// The default design of the gear creator: 12 teeth, radii 0.75 / 1.0 / 1.2 / 1.5, multipliers
// -0.05 / 0.01 / 0.3, no slant.
struct Design {
  int sides = 12;
  float inner = 0.75f;
  float root = 1.0f;
  float rootShift = -0.05f;
  float outer = 1.2f;
  float outerShift = 0.01f;
  float tip = 1.5f;
  float tipShift = 0.3f;
  float slant = 0.0f;
};

class GearScene : public ::testing::Test {
 protected:
  Gear& Add(const Design& d = {}, vt::Vec3 at = {}, bool body = false) {
    return Gear::AddGear(scene, at, d.sides, d.inner, d.root, d.rootShift, d.outer, d.outerShift, d.tip, d.tipShift,
                         d.slant, nullptr, body);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kFrame);
  }
  // Angle of a point about the origin in degrees, 0 .. 360.
  static float Degrees(vt::Vec3 p) {
    float d = std::atan2(p.y, p.x) * vt::kRadToDeg;
    return d < 0.0f ? d + 360.0f : d;
  }

  vt::Scene scene;
};

}  // namespace vantrel::gears_test
