// Drawing the rope: a RopeRenderer on the rope's object draws its strip, bends included, in the
// renderer's material colour (which the rope then reports), and nothing while the rope is hidden.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/render/camera.h"
#include "platform/render/pixel_image.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/rope/rope_renderer.h"
#include "rope_rig.h"

namespace vt {
namespace {

using testing_rope::RopeRig;

// Renders the rope rig into an offscreen device and checks single pixels of the captured image
// against expected colours. DrawnRope adds a device, a tagged camera and the renderer to the rig.
// Each test then sets a material colour, runs one frame and samples world points, so a colour
// change has to be followed by a frame before At can show it.
const Color kBackground{0.1f, 0.2f, 0.3f, 1.0f};

::testing::AssertionResult Near(Color actual, Color expected) {
  // The largest channel difference decides and alpha is ignored; the limit allows two and a half
  // steps of an 8-bit channel for rounding.
  const float d =
      std::max({std::fabs(actual.r - expected.r), std::fabs(actual.g - expected.g), std::fabs(actual.b - expected.b)});
  if (d <= 2.5f / 255.0f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ") expected ("
                                       << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

// A rope from (-3, 1) to (3, 1) drawn 0.2 wide through a camera of 100 pixels per unit.
struct DrawnRope : RopeRig {
  std::shared_ptr<RenderDevice> device;
  Camera* camera = nullptr;
  RopeRenderer* renderer = nullptr;

  DrawnRope() : RopeRig({-3, 1}, {3, 1}) {
    device = RenderDevice::Create({});
    RenderSystem::Of(scene).SetDevice(device);
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
    camera = &cam.AddComponent<Camera>();
    camera->orthographicSize = 6.4f;
    camera->backgroundColor = kBackground;
    rope->width = 0.2f;
    renderer = &ropeObject->AddComponent<RopeRenderer>();
  }
  // Captures the image afresh on each call and dereferences device, hence the null assertion that
  // opens each test.
  Color At(Vec2 world) const { return device->Capture().ColorAtScreen(camera->WorldToScreenPoint({world, 0.0f}).xy()); }
};

TEST(RopeRendererTest, DrawsTheStripInTheMaterialColour) {
  DrawnRope rig;
  ASSERT_NE(rig.device, nullptr);
  rig.renderer->OwnMaterial().color = {0.0f, 1.0f, 1.0f, 1.0f};
  rig.Frames(1);
  EXPECT_TRUE(Near(rig.At({0.0f, 1.0f}), {0, 1, 1}));
  // The strip spans y 0.9 to 1.1, so this point lies 0.1 units, or 10 pixels, above its edge.
  EXPECT_TRUE(Near(rig.At({0.0f, 1.2f}), kBackground)) << "0.2 above the middle of a 0.2-wide rope";
  EXPECT_EQ(rig.rope->color(), Color(0, 1, 1, 1)) << "the rope reports the colour it is drawn in";

  // Recolouring after a drawn frame catches a renderer that keeps its first colour.
  rig.renderer->OwnMaterial().color = Color::Black();
  rig.Frames(1);
  EXPECT_TRUE(Near(rig.At({-1.0f, 1.0f}), {0, 0, 0}));
}

TEST(RopeRendererTest, DrawsBothPiecesOfAWrappedRope) {
  DrawnRope rig;
  ASSERT_NE(rig.device, nullptr);
  rig.Peg("peg", {0, 0});
  rig.DragBack({3, -3}, 10);
  ASSERT_EQ(rig.rope->pieceCount(), 2);
  rig.renderer->OwnMaterial().color = {1.0f, 0.0f, 0.0f, 1.0f};
  rig.Frames(1);
  const std::vector<Vec3> points = rig.rope->Points();
  ASSERT_EQ(points.size(), 3u);
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    // Midpoints stay clear of the bend, so each sample belongs to one piece alone.
    EXPECT_TRUE(Near(rig.At(Vec2::Lerp(points[i].xy(), points[i + 1].xy(), 0.5f)), {1, 0, 0})) << "piece " << i;
  }
}

TEST(RopeRendererTest, HiddenRopeDrawsNothing) {
  DrawnRope rig;
  ASSERT_NE(rig.device, nullptr);
  rig.renderer->OwnMaterial().color = Color::White();
  // The renderer sits on this same object, so deactivating it hides both components.
  rig.ropeObject->SetActive(false);
  rig.Frames(1);
  EXPECT_TRUE(Near(rig.At({0.0f, 1.0f}), kBackground));
}

}  // namespace
}  // namespace vt
