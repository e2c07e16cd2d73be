// Headless frames: a scene of sprites, meshes, a line, a render texture and UI drawn by the
// software renderer, checked pixel by pixel at the centres of what was drawn, and written to PNG.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/pixel_image.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/render/render_texture.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/drawn_scene.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

const Color kBackground{0.1f, 0.2f, 0.3f, 1.0f};

void WriteSvg(const std::filesystem::path& file, const char* fill) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                      << "<rect width=\"100\" height=\"100\" fill=\"" << fill << "\"/></svg>";
}

// A unit quad in the x-y plane; `towardCamera` winds it so its normal points to -z.
std::shared_ptr<Mesh> Quad(bool towardCamera) {
  auto m = std::make_shared<Mesh>();
  m->vertices = {{-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}};
  m->triangles = towardCamera ? std::vector<int>{0, 1, 2, 0, 2, 3} : std::vector<int>{0, 2, 1, 0, 3, 2};
  m->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  return m;
}

::testing::AssertionResult Near(Color actual, Color expected, float tolerance = 2.5f / 255.0f) {
  const float d =
      std::max({std::fabs(actual.r - expected.r), std::fabs(actual.g - expected.g), std::fabs(actual.b - expected.b)});
  if (d <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ") expected ("
                                       << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteSvg(dir / "sprites/red.svg", "#ff0000");
    WriteSvg(dir / "sprites/blue.svg", "#0000ff");
    device = RenderDevice::Create({});
    ASSERT_NE(device, nullptr);
    camera = &test::SetUpDrawnScene(scene, device, dir.path(), kBackground);
  }

  SpriteRenderer& AddSprite(const char* name, const char* path, Vec3 at, int order = 0) {
    GameObject& go = scene.CreateObject(name);
    go.transform().SetPosition(at);
    SpriteRenderer& s = go.AddComponent<SpriteRenderer>();
    s.sprite = Sprite(path);
    s.sortingOrder = order;
    return s;
  }

  MeshRenderer& AddMesh(const char* name, std::shared_ptr<Mesh> mesh, const char* shader, Color color, Vec3 at) {
    GameObject& go = scene.CreateObject(name);
    go.transform().SetPosition(at);
    go.AddComponent<MeshFilter>().sharedMesh = std::move(mesh);
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    r.material = RenderSystem::Of(scene).materials().Create(shader);
    r.material->color = color;
    return r;
  }

  // Screen point of a world point.
  Vec2 At(Vec3 world) const { return camera->WorldToScreenPoint(world).xy(); }

  test::TempDir dir;
  Scene scene;
  std::shared_ptr<RenderDevice> device;
  Camera* camera = nullptr;
};

TEST_F(ScreenshotTest, SpriteMeshLineTextAndGroupAlphaShowTheirColours) {
  AddSprite("Red", "sprites/red.svg", {-2.0f, 3.0f, 0.0f});
  AddSprite("Blue", "sprites/blue.svg", {-1.5f, 3.0f, 0.0f}, 1);  // overlaps the red one, drawn later
  // The same picture again, tinted and turned: each copy keeps its own colour.
  SpriteRenderer& tinted = AddSprite("Tinted", "sprites/red.svg", {0.0f, 3.0f, 0.0f});
  tinted.color = {0.5f, 1.0f, 1.0f, 1.0f};
  tinted.transform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
  AddMesh("Green", Quad(true), "Sprites/Default", {0.0f, 1.0f, 0.0f, 1.0f}, {2.0f, 3.0f, 0.0f});
  AddMesh("Lit", Quad(true), "Standard", Color::White(), {-2.0f, 0.0f, 0.0f});
  AddMesh("Away", Quad(false), "Standard", Color::White(), {2.0f, 0.0f, 0.0f});
  LineRenderer& line = scene.CreateObject("Line").AddComponent<LineRenderer>();
  line.SetPositions({{-3.0f, -2.0f, 0.0f}, {3.0f, -2.0f, 0.0f}});
  line.startWidth = line.endWidth = 0.2f;
  line.startColor = line.endColor = {1.0f, 1.0f, 0.0f, 1.0f};

  RectTransform& canvas = RectTransform::Create(scene, "Canvas");
  canvas.gameObject().AddComponent<Canvas>();
  RectTransform& label = RectTransform::Create(scene, "Label", &canvas.transform());
  label.anchoredPosition = {0.0f, -400.0f};
  label.sizeDelta = {400.0f, 200.0f};
  Text& text = label.gameObject().AddComponent<Text>();
  text.text = "\u2588\u2588";  // full blocks: solid at the label's centre
  text.fontSize = 120;
  text.color = Color::White();
  text.alignment = TextAnchor::MiddleCenter;
  RectTransform& panel = RectTransform::Create(scene, "Panel", &canvas.transform());
  panel.anchoredPosition = {-250.0f, -400.0f};
  panel.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  panel.gameObject().AddComponent<Image>().color = Color::White();

  LogCapture log;
  scene.Frame(1.0f / 60.0f);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 0);
  const PixelImage shot = device->Capture();
  ASSERT_EQ(shot.width, 720);
  ASSERT_EQ(shot.height, 1280);

  EXPECT_TRUE(Near(shot.ColorAtScreen(At({-2.2f, 3.0f, 0.0f})), {1, 0, 0}));     // red alone
  EXPECT_TRUE(Near(shot.ColorAtScreen(At({-1.8f, 3.0f, 0.0f})), {0, 0, 1}));     // blue on top of red
  EXPECT_TRUE(Near(shot.ColorAtScreen(At({0.0f, 3.0f, 0.0f})), {0.5f, 0, 0}));   // tinted copy
  EXPECT_TRUE(Near(shot.ColorAtScreen(At({0.45f, 3.45f, 0.0f})), kBackground));  // its turned-away corner
  EXPECT_TRUE(Near(shot.ColorAtScreen(At({2.0f, 3.0f, 0.0f})), {0, 1, 0}));      // mesh
  const float lit = MeshRenderer::Shade({0.0f, 0.0f, -1.0f});
  EXPECT_TRUE(Near(shot.ColorAtScreen(At({-2.0f, 0.0f, 0.0f})), {lit, lit, lit}));
  EXPECT_TRUE(Near(shot.ColorAtScreen(At({2.0f, 0.0f, 0.0f})), kBackground));    // back face culled
  EXPECT_TRUE(Near(shot.ColorAtScreen(At({0.5f, -2.0f, 0.0f})), {1, 1, 0}));     // line
  EXPECT_TRUE(Near(shot.ColorAtScreen(At({0.5f, -1.85f, 0.0f})), kBackground));  // 15 px above a 20 px line
  EXPECT_TRUE(Near(shot.ColorAtScreen({360.0f, 240.0f}), Color::White()));       // text label centre
  EXPECT_TRUE(Near(shot.ColorAtScreen({110.0f, 240.0f}), Color::Lerp(kBackground, Color::White(), 0.5f)));
  EXPECT_TRUE(Near(shot.ColorAtScreen({5.0f, 5.0f}), kBackground));

  // The PNG holds the same picture.
  const std::string png = (dir / "shot.png").string();
  ASSERT_TRUE(device->SavePng(png));
  const PixelImage loaded = PixelImage::Load(png);
  ASSERT_EQ(loaded.width, shot.width);
  ASSERT_EQ(loaded.height, shot.height);
  for (Vec2 p : {At({-2.2f, 3.0f, 0.0f}), At({2.0f, 3.0f, 0.0f}), Vec2{360.0f, 240.0f}}) {
    EXPECT_EQ(loaded.At(static_cast<int>(p.x), 1279 - static_cast<int>(p.y)) & 0xffffffu,
              shot.At(static_cast<int>(p.x), 1279 - static_cast<int>(p.y)) & 0xffffffu);
  }
}

TEST_F(ScreenshotTest, RenderTextureShowsTheLatestFrame) {
  auto rt = RenderSystem::Of(scene).CreateRenderTexture("Screen", 4, 4);
  rt->Fill(255, 0, 255, 255);
  SpriteRenderer& s = AddSprite("TV", "", {0.0f, 5.0f, 0.0f});
  s.sprite = Sprite::FromRenderTexture(rt);
  s.size = {1.0f, 1.0f};
  scene.Frame(1.0f / 60.0f);
  EXPECT_TRUE(Near(device->Capture().ColorAtScreen(At({0.0f, 5.0f, 0.0f})), {1, 0, 1}));
  const std::vector<uint8_t> cyan(8 * 2 * 4, 255);
  std::vector<uint8_t> frame = cyan;
  for (size_t i = 0; i < frame.size(); i += 4) frame[i] = 0;  // red off
  rt->Write(frame.data(), 8, 2);                              // a new size too
  scene.Frame(1.0f / 60.0f);
  EXPECT_TRUE(Near(device->Capture().ColorAtScreen(At({0.0f, 5.0f, 0.0f})), {0, 1, 1}));
  EXPECT_EQ(RenderSystem::Of(scene).FindRenderTexture("Screen"), rt);
}

TEST_F(ScreenshotTest, HiddenAndMissingThingsDrawNothingAndMissingFilesSayWhich) {
  SpriteRenderer& hidden = AddSprite("Hidden", "sprites/red.svg", {0.0f, 0.0f, 0.0f});
  hidden.gameObject().SetActive(false);
  SpriteRenderer& faded = AddSprite("Faded", "sprites/red.svg", {1.0f, 0.0f, 0.0f});
  faded.color.a = 0.0f;
  LogCapture log;
  AddSprite("Missing", "sprites/nothing.svg", {-1.0f, 0.0f, 0.0f});
  scene.Frame(1.0f / 60.0f);
  scene.Frame(1.0f / 60.0f);
  const PixelImage shot = device->Capture();
  for (float x : {-1.0f, 0.0f, 1.0f}) EXPECT_TRUE(Near(shot.ColorAtScreen(At({x, 0.0f, 0.0f})), kBackground));
  EXPECT_EQ(log.Count("sprites/nothing.svg"), 1);  // reported once, not every frame
}

TEST_F(ScreenshotTest, CaptureNextFrameWritesThePngEvenWhenFramesAreNotDrawn) {
  AddSprite("Red", "sprites/red.svg", {0.0f, 0.0f, 0.0f});
  const std::string png = (dir / "next.png").string();
  RenderSystem::Of(scene).drawFrames = false;  // only frames asked for are drawn
  RenderSystem::Of(scene).CaptureNextFrame(png);
  scene.Frame(1.0f / 60.0f);
  const PixelImage loaded = PixelImage::Load(png);
  ASSERT_FALSE(loaded.empty());
  EXPECT_TRUE(Near(loaded.ColorAtScreen({360.0f, 640.0f}), {1, 0, 0}));
}

// A sprite that covers the whole screen with opaque pixels hides everything drawn before it, so
// that is not drawn at all; anything less (a see-through pixel, a faded tint, a screen edge left
// uncovered, a turn) and what lies under it is drawn and shows. A picture drawn whole has soft
// (half-covered) outer edges, so only one reaching past the screen on every side hides it all.
struct Backdrop {
  const char* name;
  const char* rect;  // the backdrop picture's one rectangle, after its size
  Vec2 size;         // world units (the screen is 7.2 x 12.8)
  float alpha;
  float degrees;
  bool hides;       // what is under it is not drawn
  bool underShows;  // the sprite under it can be seen through it
};

class BackdropTest : public ScreenshotTest, public ::testing::WithParamInterface<Backdrop> {};

TEST_P(BackdropTest, AnOpaqueFullScreenSpriteHidesWhatIsUnder) {
  const Backdrop& b = GetParam();
  std::ofstream(dir / "sprites/backdrop.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"90\" height=\"150\" viewBox=\"0 0 90 150\">"
                                              << "<rect width=\"90\" height=\"150\" " << b.rect << "/></svg>";
  AddSprite("Under", "sprites/red.svg", {1.0f, 1.0f, 0.0f}, 0);
  SpriteRenderer& backdrop = AddSprite("Backdrop", "sprites/backdrop.svg", {0.0f, 0.0f, 0.0f}, 1);
  backdrop.size = b.size;
  backdrop.color.a = b.alpha;
  backdrop.transform().SetLocalEulerAngles({0.0f, 0.0f, b.degrees});
  AddSprite("Over", "sprites/red.svg", {-1.0f, -1.0f, 0.0f}, 2);
  for (int frame = 0; frame < 2; ++frame) {  // the first frame makes the pictures, the second reuses them
    scene.Frame(1.0f / 60.0f);
    // The clear, then the three sprites or only the two from the backdrop up.
    EXPECT_EQ(RenderSystem::Of(scene).lastDrawCalls(), b.hides ? 3 : 4) << "frame " << frame;
    const PixelImage shot = device->Capture();
    EXPECT_TRUE(Near(shot.ColorAtScreen(At({-1.0f, -1.0f, 0.0f})), {1, 0, 0})) << "drawn over it, frame " << frame;
    const Color under = shot.ColorAtScreen(At({1.0f, 1.0f, 0.0f}));
    if (b.underShows) {
      EXPECT_GT(under.r, 0.3f) << "the sprite under it shows, frame " << frame;
    } else {
      EXPECT_TRUE(Near(under, {0, 0, 1})) << "frame " << frame;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Backdrops, BackdropTest,
    ::testing::Values(Backdrop{"OpaqueAndLarger", "fill=\"#0000ff\"", {9.0f, 15.0f}, 1.0f, 0.0f, true, false},
                      Backdrop{"ScreenSizedWithSoftEdges", "fill=\"#0000ff\"", {7.2f, 12.8f}, 1.0f, 0.0f, false, false},
                      Backdrop{"SeeThroughPixels", "fill=\"#0000ff\" fill-opacity=\"0.5\"", {9.0f, 15.0f}, 1.0f, 0.0f, false, true},
                      Backdrop{"FadedTint", "fill=\"#0000ff\"", {9.0f, 15.0f}, 0.5f, 0.0f, false, true},
                      Backdrop{"ShortOfTheTopEdge", "fill=\"#0000ff\"", {9.0f, 12.0f}, 1.0f, 0.0f, false, false},
                      Backdrop{"Turned", "fill=\"#0000ff\"", {10.0f, 16.0f}, 1.0f, 10.0f, false, false}),
    [](const ::testing::TestParamInfo<Backdrop>& info) { return info.param.name; });

// Turned sprites are copied from a turned picture made once per turn step: each turn must keep
// the picture's sides where they belong, frame after frame.
struct Turn {
  const char* name;
  float degrees;
  bool flipX;
};

class TurnedSpriteTest : public ScreenshotTest, public ::testing::WithParamInterface<Turn> {};

TEST_P(TurnedSpriteTest, SidesStayWhereTheTurnPutsThem) {
  std::ofstream(dir / "sprites/halves.svg")
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
      << "<rect width=\"50\" height=\"100\" fill=\"#ff0000\"/><rect x=\"50\" width=\"50\" height=\"100\" "
         "fill=\"#0000ff\"/></svg>";
  const float degrees = GetParam().degrees;
  SpriteRenderer& s = AddSprite("Halves", "sprites/halves.svg", {0.0f, 0.0f, 0.0f});
  s.flipX = GetParam().flipX;
  const Color rightSide = s.flipX ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1};
  const Color leftSide = s.flipX ? Color{0, 0, 1, 1} : Color{1, 0, 0, 1};
  s.transform().SetLocalScale({2.0f, 2.0f, 1.0f});  // 200 pixels a side
  s.transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
  const float a = degrees * kDegToRad;
  const Vec3 right{std::cos(a), std::sin(a), 0.0f};   // the picture's own x axis, turned
  const Vec3 up{-std::sin(a), std::cos(a), 0.0f};
  for (int frame = 0; frame < 3; ++frame) {  // made, then copied from the kept turn
    scene.Frame(1.0f / 60.0f);
    const PixelImage shot = device->Capture();
    EXPECT_TRUE(Near(shot.ColorAtScreen(At(right * 0.5f + up * 0.6f)), rightSide)) << "frame " << frame;
    EXPECT_TRUE(Near(shot.ColorAtScreen(At(right * -0.5f - up * 0.6f)), leftSide)) << "frame " << frame;
    EXPECT_TRUE(Near(shot.ColorAtScreen(At((right + up) * 0.97f)), rightSide)) << "its corner, frame " << frame;
    EXPECT_TRUE(Near(shot.ColorAtScreen(At(right * 1.1f)), kBackground)) << "beyond its side, frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnedSpriteTest,
                         ::testing::Values(Turn{"By30", 30.0f, false}, Turn{"By90", 90.0f, false},
                                           Turn{"By135", 135.0f, false}, Turn{"BackBy60", -60.0f, false},
                                           Turn{"By200Mirrored", 200.0f, true}),
                         [](const ::testing::TestParamInfo<Turn>& info) { return info.param.name; });

TEST(PngFileTest, EveryPixelAndItsAlphaComeBackAndAFailedWriteSaysWhich) {
  test::TempDir dir;
  PixelImage image;
  // Odd sizes (no row is a multiple of anything); the tall one is compressed in several stripes
  // of unequal height, joined into one stream.
  for (const int height : {11, 301}) {
    SCOPED_TRACE(height);
    image.width = 37;
    image.height = height;
    image.argb.clear();
    for (int i = 0; i < image.width * image.height; ++i) {
      const auto v = static_cast<uint32_t>(i) * 2654435761u;
      image.argb.push_back((v & 0x00ffffffu) | (static_cast<uint32_t>(i % 256) << 24));
    }
    const std::string file = (dir / "pixels.png").string();
    ASSERT_TRUE(image.SavePng(file));
    const PixelImage loaded = PixelImage::Load(file);
    ASSERT_EQ(loaded.width, image.width);
    ASSERT_EQ(loaded.height, image.height);
    EXPECT_EQ(loaded.argb, image.argb);
  }

  LogCapture log;
  const std::string nowhere = (dir / "missing-folder" / "shot.png").string();
  EXPECT_FALSE(image.SavePng(nowhere));
  ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(nowhere));
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

}  // namespace
}  // namespace vt
