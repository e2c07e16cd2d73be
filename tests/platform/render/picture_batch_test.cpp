// A frame's new pictures rasterised together on several threads: the frame drawn again with them
// must be exactly the frame drawn with the pictures made one by one, whatever the pictures are
// (parts of pictures larger than the screen, turned and stretched ones, the same one twice,
// bitmaps, missing files), and the device must draw on its own target afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/draw_context.h"
#include "platform/render/pixel_image.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "support/drawn_scene.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

const Color kBackground{0.1f, 0.2f, 0.3f, 1.0f};

// A picture with soft curved edges, a gradient and see-through parts, so that any pixel drawn
// differently shows; `hue` tells the pictures apart.
void WritePicture(const std::filesystem::path& file, int hue, int width = 120, int height = 80) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
                      << "\" viewBox=\"0 0 " << width << " " << height << "\"><defs><linearGradient id=\"g\" x1=\"0\" "
                      << "y1=\"0\" x2=\"1\" y2=\"1\"><stop offset=\"0\" stop-color=\"hsl(" << hue
                      << ",80%,60%)\"/><stop offset=\"1\" stop-color=\"#203040\"/></linearGradient></defs>"
                      << "<rect x=\"2\" y=\"2\" width=\"" << width - 4 << "\" height=\"" << height - 4
                      << "\" rx=\"9\" fill=\"url(#g)\"/><circle cx=\"" << width / 3 << "\" cy=\"" << height / 2
                      << "\" r=\"" << height / 3 << "\" fill=\"#ffffff\" fill-opacity=\"0.6\"/></svg>";
}

Quad Upright(Vec2 centre, Vec2 size) {
  const Vec2 h = size * 0.5f;
  return {{centre.x - h.x, centre.y + h.y}, {centre.x + h.x, centre.y + h.y}, {centre.x + h.x, centre.y - h.y},
          {centre.x - h.x, centre.y - h.y}};
}

Quad Turned(Vec2 centre, Vec2 size, float degrees) {
  const float a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
  auto at = [&](float x, float y) { return Vec2{centre.x + c * x - s * y, centre.y + s * x + c * y}; };
  const Vec2 h = size * 0.5f;
  return {at(-h.x, h.y), at(h.x, h.y), at(h.x, -h.y), at(-h.x, -h.y)};
}

::testing::AssertionResult SamePixels(const PixelImage& a, const PixelImage& b) {
  if (a.width != b.width || a.height != b.height) return ::testing::AssertionFailure() << "sizes differ";
  int differ = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.At(x, y) != b.At(x, y) && differ++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  if (differ == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differ << " pixels differ, the first at (" << firstX << ", " << firstY << ")";
}

class PictureBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 6; ++i) WritePicture(dir / ("sprites/p" + std::to_string(i) + ".svg"), 40 * i);
    WritePicture(dir / "sprites/wide.svg", 200, 90, 160);
    PixelImage bitmap;
    bitmap.width = 16;
    bitmap.height = 8;
    bitmap.argb.assign(16 * 8, 0xC0FF8000u);
    ASSERT_TRUE(bitmap.SavePng((dir / "sprites/bitmap.png").string()));
  }

  // Every kind of draw that asks for a new picture; with `large`, first one large enough to
  // start a batch.
  void DrawAll(DrawContext& ctx, bool large) {
    ctx.Clear(kBackground);
    // Larger than the screen: only its visible part is drawn.
    if (large) {
      ctx.DrawSprite(Sprite("sprites/wide.svg"), Upright({500.0f, 300.0f}, {1200.0f, 2133.0f}), {1.0f, 1.0f, 1.0f, 0.7f});
    }
    for (int i = 0; i < 6; ++i) {
      ctx.DrawSprite(Sprite("sprites/p" + std::to_string(i) + ".svg"),
                     Upright({100.0f + 90.0f * i, 1100.0f}, {180.0f + 20.0f * i, 120.0f + 13.0f * i}), Color::White());
    }
    // The same picture at the same size twice in one frame, once tinted.
    ctx.DrawSprite(Sprite("sprites/p1.svg"), Upright({200.0f, 900.0f}, {200.0f, 133.0f}), Color::White());
    ctx.DrawSprite(Sprite("sprites/p1.svg"), Upright({420.0f, 900.0f}, {200.0f, 133.0f}), {1.0f, 0.5f, 0.5f, 0.8f});
    // Turned: the turned copy is made from the picture's pixels.
    ctx.DrawSprite(Sprite("sprites/p2.svg"), Turned({300.0f, 650.0f}, {240.0f, 160.0f}, 33.0f), Color::White());
    ctx.DrawSprite(Sprite("sprites/p3.svg"), Turned({560.0f, 650.0f}, {150.0f, 100.0f}, -120.0f), Color::White());
    // Part of the picture stretched (texture coordinates), through textured triangles.
    ctx.DrawSprite(Sprite("sprites/p4.svg"), Upright({200.0f, 300.0f}, {110.0f, 110.0f}), Color::White(), {0.25f, 0.1f},
                   {0.75f, 0.9f});
    ctx.DrawSprite(Sprite("sprites/bitmap.png"), Upright({600.0f, 450.0f}, {64.0f, 32.0f}), Color::White());
    ctx.DrawSprite(Sprite("sprites/missing.svg"), Upright({360.0f, 500.0f}, {100.0f, 100.0f}), Color::White());
  }

  test::TempDir dir;
};

// With a large new picture the frame's pictures are made together and the frame drawn again;
// with only small ones they are made at once, in the one drawing. Either way the frame is the
// one drawn with every picture made one by one.
class PictureBatchKindTest : public PictureBatchTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PictureBatchKindTest, PicturesMadeTogetherDrawTheFramePicturesMadeOneByOneDraw) {
  const bool large = GetParam();
  SpriteLibrary sprites(dir.path());
  SpriteLibrary spritesAlone(dir.path());
  std::shared_ptr<RenderDevice> alone = RenderDevice::Create({});
  std::shared_ptr<RenderDevice> together = RenderDevice::Create({});
  ASSERT_NE(alone, nullptr);
  ASSERT_NE(together, nullptr);
  {
    DrawContext ctx(*alone, spritesAlone, "");
    DrawAll(ctx, large);
  }
  LogCapture log;
  together->BeginPictureBatch();
  {
    DrawContext ctx(*together, sprites, "");
    DrawAll(ctx, large);
  }
  ASSERT_EQ(together->FinishPictureBatch(), large) << "the frame is drawn again only after a large new picture";
  if (large) {
    DrawContext ctx(*together, sprites, "");
    DrawAll(ctx, large);
  }
  EXPECT_TRUE(SamePixels(together->Capture(), alone->Capture()));
  EXPECT_EQ(log.Count("sprites/missing.svg"), 1);  // reported once, as when drawn alone

  // A batch with nothing new asks for no second drawing, and the frames after it are the same.
  together->BeginPictureBatch();
  {
    DrawContext ctx(*together, sprites, "");
    DrawAll(ctx, large);
  }
  EXPECT_FALSE(together->FinishPictureBatch());
  EXPECT_TRUE(SamePixels(together->Capture(), alone->Capture()));
}

INSTANTIATE_TEST_SUITE_P(Frames, PictureBatchKindTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "WithALargePicture" : "WithSmallPicturesOnly";
                         });

TEST_F(PictureBatchTest, APictureStillBeingMadeCountsAsHidingTheScreenUntilItsPixelsSayOtherwise) {
  // A full-screen picture with see-through pixels: the first pass may take it for a cover, the
  // pass drawn with it must not.
  std::ofstream(dir / "sprites/veil.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"90\" height=\"160\" "
                                          << "viewBox=\"0 0 90 160\"><rect width=\"90\" height=\"160\" "
                                          << "fill=\"#0000ff\" fill-opacity=\"0.5\"/></svg>";
  SpriteLibrary sprites(dir.path());
  std::shared_ptr<RenderDevice> device = RenderDevice::Create({});
  ASSERT_NE(device, nullptr);
  const Quad screen = Upright({360.0f, 640.0f}, {1000.0f, 1778.0f});
  const Sprite backdrop("sprites/veil.svg");
  device->BeginPictureBatch();
  {
    DrawContext ctx(*device, sprites, "");
    EXPECT_TRUE(ctx.SpriteHidesScreen(backdrop, screen, Color::White()));
  }
  ASSERT_TRUE(device->FinishPictureBatch());
  DrawContext ctx(*device, sprites, "");
  EXPECT_FALSE(ctx.SpriteHidesScreen(backdrop, screen, Color::White()));
}

TEST_F(PictureBatchTest, ASceneFirstFrameIsTheFrameDrawnWithEveryPictureMade) {
  Scene scene;
  std::shared_ptr<RenderDevice> device = RenderDevice::Create({});
  ASSERT_NE(device, nullptr);
  test::SetUpDrawnScene(scene, device, dir.path(), kBackground);
  RenderSystem& rs = RenderSystem::Of(scene);
  GameObject& wide = scene.CreateObject("Backdrop");
  wide.transform().SetLocalScale({12.0f, 12.0f, 1.0f});  // 1080 x 1920 pixels, past every edge
  wide.AddComponent<SpriteRenderer>().sprite = Sprite("sprites/wide.svg");
  for (int i = 0; i < 6; ++i) {
    GameObject& go = scene.CreateObject("Sprite");
    go.transform().SetPosition({-2.5f + i, 1.5f - 0.6f * i, 0.0f});
    go.transform().SetLocalEulerAngles({0.0f, 0.0f, 25.0f * i});
    go.AddComponent<SpriteRenderer>().sprite = Sprite("sprites/p" + std::to_string(i) + ".svg");
  }
  scene.Frame(1.0f / 60.0f);
  const PixelImage first = device->Capture();
  const int firstCalls = rs.lastDrawCalls();
  scene.Frame(1.0f / 60.0f);
  EXPECT_TRUE(SamePixels(first, device->Capture()));
  EXPECT_EQ(firstCalls, rs.lastDrawCalls());
  EXPECT_EQ(firstCalls, 8);  // the clear and seven sprites, counted once
}

}  // namespace
}  // namespace vt
