// Skeletons and particles drawn by the software renderer: a slot's sprite on its bone, a burst
// of dots and of sprites, each ordered among the other renderers by sortingOrder.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "platform/anim/particle_system.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_library.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/pixel_image.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

const Color kBackground{0.1f, 0.2f, 0.3f, 1.0f};

// One slot, a unit square of Sprites/Red on a bone one unit right of the object.
constexpr const char* kSkeleton = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1}],
  "slots": [{"name": "hand", "bone": "arm", "sprite": "Sprites/Red", "width": 1, "height": 1}]
})";

void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

std::string Svg(const char* fill) {
  return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"><rect width=\"100\" "
                     "height=\"100\" fill=\"") +
         fill + "\"/></svg>";
}

::testing::AssertionResult Near(Color actual, Color expected, float tolerance = 2.5f / 255.0f) {
  const float d =
      std::max({std::fabs(actual.r - expected.r), std::fabs(actual.g - expected.g), std::fabs(actual.b - expected.b)});
  if (d <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ") expected ("
                                       << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

class AnimRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir / "sprites/Red.svg", Svg("#ff0000"));
    WriteFile(dir / "sprites/Blue.svg", Svg("#0000ff"));
    WriteFile(dir / "anim/Arm.json", kSkeleton);
    scene.GetOrAddSystem<SkeletonLibrary>().contentRoot = dir.path();
    device = RenderDevice::Create({});
    ASSERT_NE(device, nullptr);
    RenderSettings settings;
    settings.contentRoot = dir.path();
    RenderSystem::Of(scene).SetSettings(settings);
    RenderSystem::Of(scene).SetDevice(device);
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
    camera = &cam.AddComponent<Camera>();
    camera->orthographicSize = 6.4f;  // 100 pixels per unit on the 1280-pixel-high screen
    camera->backgroundColor = kBackground;
  }

  SpriteRenderer& AddSprite(const char* path, Vec3 at, int order) {
    GameObject& go = scene.CreateObject(path);
    go.transform().SetPosition(at);
    auto& s = go.AddComponent<SpriteRenderer>();
    s.sprite = Sprite(path);
    s.sortingOrder = order;
    return s;
  }

  // A still burst: every particle at the object's position, alive for the whole test.
  ParticleSystem& AddBurst(Vec3 at, Color color, const char* sprite, int order) {
    GameObject& go = scene.CreateObject("Burst");
    go.transform().SetPosition(at);
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.Stop();
    ps.playOnAwake = false;
    ps.shape = ParticleShape::Circle;
    ps.shapeRadius = 0.0f;
    ps.startSpeed = 0.0f;
    ps.startSize = 0.5f;
    ps.startColor = color;
    ps.sprite = sprite;
    ps.sortingOrder = order;
    ps.Emit(12);
    return ps;
  }

  Color At(const PixelImage& shot, Vec3 world) const {
    return shot.ColorAtScreen(camera->WorldToScreenPoint(world).xy());
  }

  test::TempDir dir;
  Scene scene;
  std::shared_ptr<RenderDevice> device;
  Camera* camera = nullptr;
};

TEST_F(AnimRenderTest, SlotSpritesAndParticlesShowInSortingOrder) {
  // The skeleton's slot (x -2..-1 around the bone at -1.5) above a blue sprite that it overlaps.
  GameObject& arm = scene.CreateObject("Arm");
  arm.transform().SetPosition({-2.5f, 2.0f, 0.0f});
  auto& skeleton = arm.AddComponent<SkeletonAnimation>();
  skeleton.skeletonDataAsset = "Anim/Arm";
  skeleton.sortingOrder = 5;
  skeleton.Initialize();
  AddSprite("Sprites/Blue", {-1.0f, 2.0f, 0.0f}, 0);

  // Green dots above a blue sprite; blue sprite particles below a red sprite.
  AddSprite("Sprites/Blue", {2.0f, -2.0f, 0.0f}, 1);
  AddBurst({2.0f, -2.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, "", 2);
  AddBurst({2.0f, 2.0f, 0.0f}, Color::White(), "Sprites/Blue", -1);
  AddSprite("Sprites/Red", {2.4f, 2.0f, 0.0f}, 0);

  LogCapture log;
  scene.Frame(1.0f / 60.0f);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 0);
  const PixelImage shot = device->Capture();

  EXPECT_TRUE(Near(At(shot, {-1.8f, 2.0f, 0.0f}), {1, 0, 0}));     // the slot alone
  EXPECT_TRUE(Near(At(shot, {-1.2f, 2.0f, 0.0f}), {1, 0, 0}));     // the slot over the sprite
  EXPECT_TRUE(Near(At(shot, {-0.8f, 2.0f, 0.0f}), {0, 0, 1}));     // the sprite alone
  EXPECT_TRUE(Near(At(shot, {-2.2f, 2.0f, 0.0f}), kBackground));   // left of the slot: nothing at the object
  EXPECT_TRUE(Near(At(shot, {2.0f, -2.0f, 0.0f}), {0, 1, 0}));     // dots over the sprite
  EXPECT_TRUE(Near(At(shot, {2.0f, -2.4f, 0.0f}), {0, 0, 1}));     // the sprite beyond the dots' radius
  EXPECT_TRUE(Near(At(shot, {2.0f, -1.85f, 0.0f}), {0, 1, 0}));    // a dot is round: inside its radius...
  EXPECT_TRUE(Near(At(shot, {2.22f, -1.78f, 0.0f}), {0, 0, 1}));   // ...and not its square's corner
  EXPECT_TRUE(Near(At(shot, {1.85f, 2.0f, 0.0f}), {0, 0, 1}));     // sprite particles alone
  EXPECT_TRUE(Near(At(shot, {2.1f, 2.0f, 0.0f}), {1, 0, 0}));      // under the red sprite
  EXPECT_TRUE(Near(At(shot, {1.6f, 2.0f, 0.0f}), kBackground));    // outside their size
  shot.SavePng((dir / "anim.png").string());
}

}  // namespace
}  // namespace vt
