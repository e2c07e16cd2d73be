// The pointer as events: press, hold and release, swipes between consecutive held frames within
// 0.3 s of the press (on the frame loop's unscaled clock), and what the pointer touches.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics2d/collider2d.h"
#include "platform/render/camera.h"
#include "linking/input_manager.h"

namespace vantrel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const vt::Vec2 kCentre{360.0f, 640.0f};  // of the default 720 x 1280 screen
constexpr float kPixelsPerUnit = 128.0f;  // 1280 pixels over an orthographic size of 5

class Touchable : public vt::Component {};

struct Counts {
  int left = 0, right = 0, up = 0, down = 0, press = 0, held = 0, release = 0;
};

class InputManagerTest : public ::testing::Test {
 protected:
  InputManagerTest() {
    vt::GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<vt::Camera>();
    manager = &scene.CreateObject("Input").AddComponent<InputManager>();
    manager->OnSwipeLeft.AddListener([this] { ++counts.left; });
    manager->OnSwipeRight.AddListener([this] { ++counts.right; });
    manager->OnSwipeUp.AddListener([this] { ++counts.up; });
    manager->OnSwipeDown.AddListener([this] { ++counts.down; });
    manager->OnMouseDown.AddListener([this] { ++counts.press; });
    manager->OnMouseEnter.AddListener([this] { ++counts.held; });
    manager->OnMouseUp.AddListener([this] { ++counts.release; });
  }
  void Pointer(vt::Vec2 position, bool down) {
    scene.GetOrAddSystem<vt::Input>().PushPointer(position, down);
    scene.Frame(kFrame);
  }
  // Presses at the centre, then moves by `step` pixels in each of `frames` held frames.
  void Drag(vt::Vec2 step, int frames) {
    vt::Vec2 p = kCentre;
    Pointer(p, true);
    for (int i = 0; i < frames; ++i) {
      p = p + step;
      Pointer(p, true);
    }
  }

  vt::Scene scene;
  InputManager* manager = nullptr;
  Counts counts;
};

TEST_F(InputManagerTest, PressHoldAndReleaseEachHaveTheirFrame) {
  Drag({0.0f, 0.0f}, 4);
  Pointer(kCentre, false);
  Pointer(kCentre, false);
  EXPECT_EQ(counts.press, 1);
  EXPECT_EQ(counts.held, 4);
  EXPECT_EQ(counts.release, 1);
}

struct SwipeCase {
  const char* name;
  vt::Vec2 step;  // pixels per held frame
  int left, right, up, down;
};

void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.name; }

class SwipeTest : public InputManagerTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTest, RaisesOneEventPerFastFrameAlongEachAxis) {
  const SwipeCase& c = GetParam();
  Drag(c.step, 5);
  EXPECT_EQ(counts.left, c.left);
  EXPECT_EQ(counts.right, c.right);
  EXPECT_EQ(counts.up, c.up);
  EXPECT_EQ(counts.down, c.down);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, SwipeTest,
    ::testing::Values(SwipeCase{"Right", {20.0f, 0.0f}, 0, 5, 0, 0}, SwipeCase{"Left", {-20.0f, 0.0f}, 5, 0, 0, 0},
                      SwipeCase{"Up", {0.0f, 20.0f}, 0, 0, 5, 0}, SwipeCase{"Down", {0.0f, -20.0f}, 0, 0, 0, 5},
                      SwipeCase{"DownRightBothAxes", {15.0f, -15.0f}, 0, 5, 0, 5},
                      SwipeCase{"SlowDragNone", {5.0f, 5.0f}, 0, 0, 0, 0},
                      SwipeCase{"ExactlyTheThresholdNone", {10.0f, -10.0f}, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<SwipeCase>& info) { return std::string(info.param.name); });

TEST_F(InputManagerTest, SwipesStopThreeTenthsOfASecondAfterThePress) {
  Drag({20.0f, 0.0f}, 40);
  // 18 held frames lie within 0.3 s of the press; the 18th sits on the boundary.
  EXPECT_GE(counts.right, 17);
  EXPECT_LE(counts.right, 18);
  const int before = counts.right;
  Pointer(kCentre, false);
  Drag({20.0f, 0.0f}, 3);  // a new press opens a new window
  EXPECT_EQ(counts.right, before + 3);
}

TEST_F(InputManagerTest, TheSwipeWindowIgnoresTheGameSpeed) {
  scene.time().timeScale = 0.25f;  // slow motion does not stretch the window
  Drag({20.0f, 0.0f}, 40);
  EXPECT_GE(counts.right, 17);
  EXPECT_LE(counts.right, 18);
}

TEST_F(InputManagerTest, MousePosToWorldUsesTheMainCameraAtDepth80) {
  Pointer(kCentre + vt::Vec2{kPixelsPerUnit, -2.0f * kPixelsPerUnit}, false);
  const vt::Vec3 w = manager->MousePosToWorld();
  EXPECT_FLOAT_EQ(w.x, 1.0f);
  EXPECT_FLOAT_EQ(w.y, -2.0f);
  EXPECT_FLOAT_EQ(w.z, InputManager::kWorldZ);
}

TEST_F(InputManagerTest, GetTouchObjectFindsTheComponentOnTheColliderUnderThePointer) {
  vt::GameObject& box = scene.CreateObject("Box");
  box.transform().SetPosition({1.0f, 0.0f, 0.0f});
  box.AddComponent<vt::BoxCollider2D>();
  Touchable& touchable = box.AddComponent<Touchable>();
  scene.CreateObject("Plain").AddComponent<vt::BoxCollider2D>();  // at the origin, nothing to find

  Pointer(kCentre + vt::Vec2{kPixelsPerUnit, 0.0f}, true);  // press on the box
  Pointer(kCentre, true);                                   // held over the plain collider
  EXPECT_EQ(manager->GetTouchObject<Touchable>(false), &touchable);
  EXPECT_EQ(manager->GetTouchObject<Touchable>(true), nullptr);
  EXPECT_EQ(manager->GetTouchObject<Touchable>(vt::Vec3{1.2f, 0.3f, 0.0f}), &touchable);
  EXPECT_EQ(manager->GetTouchObject<Touchable>(vt::Vec3{3.0f, 0.0f, 0.0f}), nullptr);
}

}  // namespace
}  // namespace vantrel
