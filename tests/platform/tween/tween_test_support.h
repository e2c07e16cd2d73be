// Shared pieces of the tween tests: a scene with a tween manager and one object, and a colour
// target component.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/tween/color_target.h"
#include "platform/tween/tween_manager.h"

namespace vt::test {

// A component with a colour, as sprites and images have.
class Swatch : public Component, public ColorTarget {
 public:
  Color color = Color::White();
  Color GetTweenColor() const override { return color; }
  void SetTweenColor(Color c) override { color = c; }
};

inline TweenDef LinearDef() {
  TweenDef def;
  def.ease = Ease::Linear;
  return def;
}

class TweenSceneTest : public ::testing::Test {
 protected:
  // Frames of a quarter second keep the sums of frame times exact.
  static constexpr float kStep = 0.25f;

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.Frame(kStep);
  }
  Transform& T() { return obj.transform(); }
  float X() const { return obj.transform().position().x; }

  Scene scene;
  TweenManager& tweens = scene.GetOrAddSystem<TweenManager>();
  GameObject& obj = scene.CreateObject("Obj");
};

}  // namespace vt::test
