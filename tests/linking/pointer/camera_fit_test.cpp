// Camera fitting and the desktop viewing aid: the designed width stays visible on narrow
// screens, the wheel zooms towards a target size that stops at 0, the middle button pans.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "linking/camera_movement.h"
#include "linking/scale_screen.h"

namespace vantrel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct ScreenCase {
  const char* name;
  int width;
  int height;
  float wantFactor;  // of the designed orthographic size
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << " x " << c.height; }

class ScaleScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScaleScreenTest, KeepsTheDesignedWidthVisible) {
  const ScreenCase& c = GetParam();
  vt::Scene scene;
  vt::RenderSystem::Of(scene).SetScreenSize(c.width, c.height);
  vt::GameObject& object = scene.CreateObject("Main Camera");
  object.SetActive(false);
  auto& camera = object.AddComponent<vt::Camera>();
  camera.orthographicSize = 8.0f;
  object.AddComponent<ScaleScreen>();
  object.SetActive(true);
  EXPECT_NEAR(camera.orthographicSize, 8.0f * c.wantFactor, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScaleScreenTest,
                         ::testing::Values(ScreenCase{"Phone9x16", 1080, 1920, 1.0f},
                                           ScreenCase{"Phone9x19_5", 1080, 2340, 1.21875f},
                                           ScreenCase{"Tablet3x4", 1536, 2048, 1.0f}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

class CameraMovementTest : public ::testing::Test {
 protected:
  CameraMovementTest() {
    vt::GameObject& object = scene.CreateObject("Main Camera");
    object.SetTag("MainCamera");
    camera = &object.AddComponent<vt::Camera>();
    camera->orthographicSize = 5.0f;
  }
  CameraMovement& Make(bool allowNegative = false) {
    vt::GameObject& object = camera->gameObject();
    object.SetActive(false);
    auto& m = object.AddComponent<CameraMovement>();
    m.allowNegativeSize = allowNegative;
    object.SetActive(true);
    return m;
  }
  vt::Input& input() { return scene.GetOrAddSystem<vt::Input>(); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) scene.Frame(kFrame);
  }

  vt::Scene scene;
  vt::Camera* camera = nullptr;
};

TEST_F(CameraMovementTest, TheWheelZoomsSmoothlyTowardsItsTarget) {
  Make();
  input().PushWheel({0.0f, 5.0f});  // 0.5 on the axis: 1 unit smaller
  Run(1);
  EXPECT_NEAR(camera->orthographicSize, 5.0f - 0.2f, 1e-5f);  // a fifth of the way
  Run(100);
  EXPECT_NEAR(camera->orthographicSize, 4.0f, 1e-3f);
}

TEST_F(CameraMovementTest, TheTargetStopsAtZero) {
  Make();
  input().PushWheel({0.0f, 100.0f});  // would aim at 5 - 20
  Run(200);
  EXPECT_GE(camera->orthographicSize, 0.0f);
  EXPECT_NEAR(camera->orthographicSize, 0.0f, 1e-3f);
  input().PushWheel({0.0f, -10.0f});  // the way back starts from 0, not from -15
  Run(200);
  EXPECT_NEAR(camera->orthographicSize, 2.0f, 1e-3f);
}

TEST_F(CameraMovementTest, NegativeSizesWhenAllowed) {
  Make(true);
  input().PushWheel({0.0f, 50.0f});  // aims at 5 - 10
  Run(200);
  EXPECT_NEAR(camera->orthographicSize, -5.0f, 1e-3f);
}

TEST_F(CameraMovementTest, TheMiddleButtonPansTheGrabbedPointBackUnderThePointer) {
  Make();
  const vt::Vec2 centre{360.0f, 640.0f};
  input().PushPointer(centre, false);
  input().PushButton(vt::MouseButton::Middle, true);
  Run(1);  // grabs the world point under the pointer: the origin
  input().PushPointer(centre + vt::Vec2{128.0f, 0.0f}, false);  // one unit to the right
  Run(1);
  // The grabbed point lies 1 unit left of the pointer: half of that is closed this frame.
  EXPECT_NEAR(camera->transform().position().x, -0.5f, 1e-4f);
  Run(60);
  // The camera now sits where the origin shows under the pointer again.
  EXPECT_NEAR(camera->ScreenToWorldPoint({centre.x + 128.0f, centre.y, 0.0f}).x, 0.0f, 1e-3f);
  input().PushButton(vt::MouseButton::Middle, false);
  Run(1);
  const float x = camera->transform().position().x;
  input().PushPointer(centre, false);
  Run(5);
  EXPECT_FLOAT_EQ(camera->transform().position().x, x);  // released: no more panning
}

}  // namespace
}  // namespace vantrel
