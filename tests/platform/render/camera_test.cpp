// The orthographic camera: screen-to-world conversion at several screen shapes, and which camera
// is the main one.
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/scene.h"
#include "platform/render/render_system.h"

namespace vt {
namespace {

// Places an orthographic camera in a scene and checks its conversions between pixels and world
// units, then which camera counts as the main one. Each screen case sets the pixel size on the
// scene's render system and the position and orthographic size on the camera. The expected values
// are worked out from those same numbers, so a new case needs no results written by hand. The last
// tests build their own scenes to cover tags, activation, removal and the starting screen size.
struct ScreenCase {
  int width;
  int height;
  float size;   // orthographic size
  Vec3 camera;  // camera position
};

class CameraAtScreen : public ::testing::TestWithParam<ScreenCase> {
 protected:
  void SetUp() override {
    const ScreenCase& c = GetParam();
    RenderSystem::Of(scene).SetScreenSize(c.width, c.height);
    GameObject& go = scene.CreateObject("Main Camera");
    go.SetTag("MainCamera");
    go.transform().SetPosition(c.camera);
    camera = &go.AddComponent<Camera>();
    camera->orthographicSize = c.size;
  }
  Scene scene;
  // Points at the component held by the scene above; it is set before each test body and must not
  // be used after that scene is gone.
  Camera* camera = nullptr;
};

TEST_P(CameraAtScreen, CornersCentreAndAspect) {
  const ScreenCase& c = GetParam();
  // Both sides are cast first, since the whole-number division 720 / 1280 would give 0.
  const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
  EXPECT_FLOAT_EQ(camera->aspect(), aspect);
  EXPECT_EQ(camera->pixelWidth(), c.width);
  EXPECT_EQ(camera->pixelHeight(), c.height);

  // Screen origin is the bottom-left corner; the view is 2 * size high and aspect times as wide.
  const Vec3 bottomLeft = camera->ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
  // For 720 x 1280 at size 5 the aspect is 0.5625, so the left edge lies 5 * 0.5625 = 2.8125 units
  // from the camera and the bottom edge 5 units below it.
  EXPECT_NEAR(bottomLeft.x, c.camera.x - c.size * aspect, 1e-4f);
  EXPECT_NEAR(bottomLeft.y, c.camera.y - c.size, 1e-4f);
  const Vec3 topRight = camera->ScreenToWorldPoint({static_cast<float>(c.width), static_cast<float>(c.height), 0.0f});
  EXPECT_NEAR(topRight.x, c.camera.x + c.size * aspect, 1e-4f);
  EXPECT_NEAR(topRight.y, c.camera.y + c.size, 1e-4f);
  const Vec3 centre = camera->ScreenToWorldPoint({c.width * 0.5f, c.height * 0.5f, 10.0f});
  EXPECT_NEAR(centre.x, c.camera.x, 1e-4f);
  EXPECT_NEAR(centre.y, c.camera.y, 1e-4f);
  // Screen z is the distance in front of the camera.
  EXPECT_NEAR(centre.z, c.camera.z + 10.0f, 1e-4f);
}

TEST_P(CameraAtScreen, WorldToScreenIsTheInverse) {
  for (Vec3 w : {Vec3{0.0f, 0.0f, 0.0f}, Vec3{1.25f, -3.5f, 0.0f}, Vec3{-4.0f, 7.0f, 2.0f}}) {
    const Vec3 s = camera->WorldToScreenPoint(w);
    // The screen point goes back with its z unchanged. Without that depth the world z could not be
    // recovered.
    const Vec3 back = camera->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, w.x, 1e-3f);
    EXPECT_NEAR(back.y, w.y, 1e-3f);
    EXPECT_NEAR(back.z, w.z, 1e-3f);
    // A point at z = 2 seen from a camera at z = -10 has a depth of 12.
    EXPECT_NEAR(s.z, w.z - GetParam().camera.z, 1e-4f);
  }
  // One world unit up is size / (height / 2) pixels up, whatever the width.
  const Vec3 a = camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f});
  const Vec3 b = camera->WorldToScreenPoint({0.0f, 1.0f, 0.0f});
  // With 1280 pixels and size 5 this is 1280 / 10 = 128 pixels for one unit.
  EXPECT_NEAR(b.y - a.y, GetParam().height / (2.0f * GetParam().size), 1e-3f);
  EXPECT_NEAR(b.x, a.x, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraAtScreen,
                         ::testing::Values(ScreenCase{720, 1280, 5.0f, {0.0f, 0.0f, -10.0f}},     // 9:16
                                           ScreenCase{1080, 2400, 8.0f, {2.0f, -1.0f, -10.0f}},   // 9:20
                                           ScreenCase{1536, 2048, 6.4f, {0.0f, 3.0f, -5.0f}},     // 3:4
                                           ScreenCase{1920, 1080, 5.0f, {-3.0f, 0.5f, -10.0f}}),  // landscape
                         [](const ::testing::TestParamInfo<ScreenCase>& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

TEST(CameraTest, MainCameraIsTheTaggedOneAndFollowsActivation) {
  Scene scene;
  GameObject& other = scene.CreateObject("Other");
  Camera& untagged = other.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(scene), &untagged);  // no tagged camera yet
  GameObject& main = scene.CreateObject("Main");
  main.SetTag("MainCamera");
  Camera& tagged = main.AddComponent<Camera>();
  // The tag wins over the camera that was there first.
  EXPECT_EQ(Camera::Main(scene), &tagged);
  // The tagged camera still exists but is passed over while its object is inactive, so the choice
  // falls back to the untagged one.
  main.SetActive(false);
  EXPECT_EQ(Camera::Main(scene), &untagged);
  // Removed at once, so the next line already sees the scene without it. The only camera left is
  // inactive, and the answer is null.
  scene.DestroyImmediate(other);
  EXPECT_EQ(Camera::Main(scene), nullptr);
}

TEST(CameraTest, ScreenSizeFollowsTheRenderSystem) {
  Scene scene;
  Camera& cam = scene.CreateObject("Cam").AddComponent<Camera>();
  // These are the sizes a scene starts with when no screen size has been set.
  EXPECT_EQ(cam.pixelWidth(), 720);
  EXPECT_EQ(cam.pixelHeight(), 1280);
  RenderSystem::Of(scene).SetScreenSize(1080, 1920);
  EXPECT_FLOAT_EQ(cam.aspect(), 0.5625f);
}

}  // namespace
}  // namespace vt
