// The headless target's own copy and fill against the software renderer they stand in for: the
// same pixels, byte for byte, wherever the picture lands and whatever clips it; and a whole frame
// drawn with them equal to the same frame drawn by the renderer alone.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/detail/span_copy.h"
#include "platform/render/pixel_image.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/drawn_scene.h"
#include "support/temp_dir.h"

namespace vt::detail {
namespace {

// Both targets of a comparison have this side. The placements below count on it: a 40 wide picture
// at x = 41 would end at 81, so 23 of its columns land.
constexpr int kSide = 64;

// Owns its SDL surface and frees it in the destructor, so hand it on by reference.
struct Surface {
  explicit Surface(int w, int h) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {}
  ~Surface() { SDL_FreeSurface(s); }
  // The pitch is in bytes and may be more than four times the width, so the row is found through a
  // byte pointer before the cast to pixels.
  uint32_t* Row(int y) const { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch); }
  // The same seed gives the same pixels, which is how both targets of a test start out equal. The
  // alpha is random too, so blending onto see-through backgrounds is compared as well.
  void FillRandom(uint32_t seed) const {
    std::mt19937 rng(seed);
    for (int y = 0; y < s->h; ++y) {
      for (int x = 0; x < s->w; ++x) Row(y)[x] = rng();
    }
  }
  // Takes the size from this surface, so the other must be at least as large. Padding at the end
  // of a row is left out of the comparison.
  bool SameAs(const Surface& o) const {
    for (int y = 0; y < s->h; ++y) {
      if (std::memcmp(Row(y), o.Row(y), static_cast<size_t>(s->w) * 4) != 0) return false;
    }
    return true;
  }
  SDL_Surface* s;
};

// A 40 x 30 picture with rows of every kind: see-through, opaque, partly see-through and mixed
// runs of all three, as an anti-aliased shape has.
void PaintPicture(const Surface& p) {
  std::mt19937 rng(11);
  for (int y = 0; y < p.s->h; ++y) {
    for (int x = 0; x < p.s->w; ++x) {
      uint32_t alpha = 0;
      // The mixed rows change kind every five pixels: x 0 to 4 see-through, 5 to 9 opaque, 10 to
      // 14 partly see-through, and round again from 15. The term 1 + rng() % 254 gives 1 to 254,
      // so a partial pixel can't turn out see-through or opaque.
      switch (y % 4) {
        case 0: alpha = 0; break;
        case 1: alpha = 255; break;
        case 2: alpha = 1 + rng() % 254; break;
        default: alpha = (x / 5) % 3 == 0 ? 0 : ((x / 5) % 3 == 1 ? 255 : 1 + rng() % 254); break;
      }
      // See-through pixels get a random colour as well, so a copy that let it through would show
      // as a difference.
      p.Row(y)[x] = (alpha << 24) | (rng() & 0xffffffu);
    }
  }
}

// The source and destination sizes must agree, because the copy under test is given just the
// destination's corner and does not scale.
struct Placement {
  const char* name;
  SDL_Rect src;   // part of the 40 x 30 picture
  SDL_Rect dst;   // where it goes (same size)
  SDL_Rect clip;  // w == 0: no clip
};

class SpanCopyTest : public ::testing::TestWithParam<Placement> {
 protected:
  static void SetUpTestSuite() {
    // SDL reads the hint when the video subsystem starts, so it has to be set first. The dummy
    // driver needs no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST_P(SpanCopyTest, GivesTheRenderersPixels) {
  const Placement& p = GetParam();
  Surface picture(40, 30), byRenderer(kSide, kSide), bySpans(kSide, kSide);
  PaintPicture(picture);
  byRenderer.FillRandom(3);
  bySpans.FillRandom(3);

  // This renderer draws into the surface's own pixels, so the result can be compared without
  // reading it back.
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(byRenderer.s);
  ASSERT_NE(r, nullptr);
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, picture.s);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  if (p.clip.w != 0) SDL_RenderSetClipRect(r, &p.clip);
  SDL_RenderCopy(r, t, &p.src, &p.dst);
  // SDL may queue draw calls. Without the flush the surface could still hold the bare background
  // when it is compared.
  SDL_RenderFlush(r);

  std::unique_ptr<SpanPicture> span = SpanPicture::From(picture.s);
  ASSERT_NE(span, nullptr);
  // Of the 1200 pixels 425 are see-through: 8 whole rows of 40, and 15 in each of the 7 mixed
  // rows.
  EXPECT_LT(span->keptPixels(), 40u * 30u);  // see-through pixels are not kept
  // The copy needs a clip rectangle, so a placement without one passes the whole target.
  span->Copy(bySpans.s, p.src, p.dst.x, p.dst.y, p.clip.w != 0 ? p.clip : SDL_Rect{0, 0, kSide, kSide});
  EXPECT_TRUE(bySpans.SameAs(byRenderer)) << p.name;
  SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
}

// The cases cut the picture on each side. At (-13, -7) 27 columns and 23 rows remain; at x = 70
// nothing reaches the target; and the clip starting at x = 55 misses a picture that ends at 49.
INSTANTIATE_TEST_SUITE_P(
    Placements, SpanCopyTest,
    ::testing::Values(Placement{"inside", {0, 0, 40, 30}, {10, 20, 40, 30}, {}},
                      Placement{"off the left and top", {0, 0, 40, 30}, {-13, -7, 40, 30}, {}},
                      Placement{"off the right and bottom", {0, 0, 40, 30}, {41, 50, 40, 30}, {}},
                      Placement{"wholly off", {0, 0, 40, 30}, {70, 5, 40, 30}, {}},
                      Placement{"a part of it", {7, 3, 20, 21}, {5, 5, 20, 21}, {}},
                      Placement{"a part, off the edge", {7, 3, 20, 21}, {50, -4, 20, 21}, {}},
                      Placement{"clipped", {0, 0, 40, 30}, {10, 10, 40, 30}, {15, 12, 17, 9}},
                      Placement{"clipped away", {0, 0, 40, 30}, {10, 10, 40, 30}, {55, 0, 9, 9}}),
    [](const auto& info) {
      std::string n = info.param.name;
      // Test names may hold just letters, digits and underscores, so "wholly off" becomes
      // wholly_off. Names must stay distinct after this. The cast keeps a negative char out of
      // isalnum, where it is undefined.
      for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return n;
    });

TEST(FillBlendedTest, GivesTheRenderersPixelsForEveryAlphaAndClip) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  struct Fill {
    SDL_Rect rect, clip;
    SDL_Color colour;
  };
  // The alphas lie next to both ends and in the middle. The fills land on top of each other, so
  // each one blends onto the result of those before it, and one comparison at the end covers them
  // all.
  const Fill fills[] = {{{4, 4, 30, 20}, {}, {0, 0, 0, 191}},
                        {{-10, 40, 30, 40}, {}, {255, 128, 3, 1}},
                        {{20, 20, 60, 60}, {25, 22, 10, 50}, {17, 200, 90, 254}},
                        {{0, 0, 64, 64}, {}, {255, 255, 255, 128}}};
  Surface byRenderer(kSide, kSide), byFill(kSide, kSide);
  byRenderer.FillRandom(5);
  byFill.FillRandom(5);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(byRenderer.s);
  ASSERT_NE(r, nullptr);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  for (const Fill& f : fills) {
    // A null clip lifts the one set by the fill before, which the last fill needs to cover the
    // whole target.
    SDL_RenderSetClipRect(r, f.clip.w != 0 ? &f.clip : nullptr);
    SDL_SetRenderDrawColor(r, f.colour.r, f.colour.g, f.colour.b, f.colour.a);
    SDL_RenderFillRect(r, &f.rect);
    FillBlended(byFill.s, f.rect, f.clip.w != 0 ? f.clip : SDL_Rect{0, 0, kSide, kSide}, f.colour);
  }
  SDL_RenderFlush(r);
  EXPECT_TRUE(byFill.SameAs(byRenderer));
  SDL_DestroyRenderer(r);
  // This SDL build blends as the copy and fill do, so headless frames take them.
  EXPECT_TRUE(SpanCopyMatchesSoftwareRenderer());
  EXPECT_TRUE(FillBlendedMatchesSoftwareRenderer());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A frame of everything that takes the copy or the fill: anti-aliased pictures upright and
// turned, one larger than the screen (drawn by its visible part), tinted and faded ones (which
// do not), UI pictures, translucent panels and text, some of it inside a clipping mask.
PixelImage DrawFrame(const std::filesystem::path& content, bool fastCopy) {
  RenderDeviceDef def;
  // The one setting in which the two frames differ.
  def.fastCopy = fastCopy;
  std::shared_ptr<RenderDevice> device = RenderDevice::Create(def);
  if (device == nullptr) return {};
  Scene scene;
  test::SetUpDrawnScene(scene, device, content);
  // A fixed seed and the same order of draws give both calls the same scene. A draw made for one
  // value of fastCopy alone would shift all that follow.
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> x(-4.0f, 4.0f), y(-7.0f, 7.0f), scale(0.3f, 1.9f), turn(0.0f, 360.0f);
  for (int i = 0; i < 40; ++i) {
    GameObject& go = scene.CreateObject("Sprite");
    go.transform().SetPosition({x(rng), y(rng), 0.0f});
    const float s = i == 0 ? 16.0f : scale(rng);
    go.transform().SetLocalScale({s, s, 1.0f});
    if (i % 3 == 1) go.transform().SetLocalEulerAngles({0.0f, 0.0f, turn(rng)});
    SpriteRenderer& sr = go.AddComponent<SpriteRenderer>();
    sr.sprite = Sprite(i % 2 == 0 ? "sprites/ball.svg" : "sprites/ring.svg");
    // Each sprite has its own order, so overlapping ones don't depend on how ties are settled.
    sr.sortingOrder = i;
    // Tints 3, 10, 17 and so on, and the next line fades 5, 12, 19 and so on. Some are turned as
    // well, such as 10 and 19.
    if (i % 7 == 3) sr.color = {0.5f, 1.0f, 0.8f, 1.0f};
    if (i % 7 == 5) sr.color = {1.0f, 1.0f, 1.0f, 0.6f};
  }
  RectTransform& canvas = RectTransform::Create(scene, "Canvas");
  canvas.gameObject().AddComponent<Canvas>();
  RectTransform& mask = RectTransform::Create(scene, "Mask", &canvas.transform());
  mask.sizeDelta = {300.0f, 300.0f};
  mask.gameObject().AddComponent<RectMask2D>();
  for (int i = 0; i < 12; ++i) {
    RectTransform& rt = RectTransform::Create(scene, "Element", i < 6 ? &mask.transform() : &canvas.transform());
    // i / 3 is a whole-number division, so three elements share a row. They are 97 apart and 120
    // wide, so neighbours overlap by 23.
    rt.anchoredPosition = {-250.0f + 97.0f * static_cast<float>(i % 6), -330.0f + 173.0f * static_cast<float>(i / 3)};
    rt.sizeDelta = {120.0f, 101.0f};
    if (i % 3 == 0) rt.gameObject().AddComponent<Image>().sprite = Sprite("sprites/ring.svg");
    if (i % 3 == 1) rt.gameObject().AddComponent<Image>().color = {0.1f, 0.0f, 0.3f, 0.7f};
    if (i % 3 == 2) {
      Text& t = rt.gameObject().AddComponent<Text>();
      t.text = "Level " + std::to_string(i);
      t.fontSize = 40;
      t.color = i % 2 == 0 ? Color::White() : Color{1.0f, 0.8f, 0.2f, 1.0f};
    }
  }
  scene.Frame(1.0f / 60.0f);
  scene.Frame(1.0f / 60.0f);  // sizes seen twice: every picture at its exact size
  return device->Capture();
}

TEST(FastCopyFrameTest, AFrameIsTheSameWithAndWithoutTheOwnCopyAndFill) {
  test::TempDir dir;
  // The directory must exist before the streams open, as they don't create it. Each stream is a
  // temporary that closes at the end of its statement, so the files are complete when the frames
  // are drawn.
  std::filesystem::create_directories(dir / "sprites");
  std::ofstream(dir / "sprites/ball.svg")
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
      << "<circle cx=\"50\" cy=\"50\" r=\"46\" fill=\"#e8a33d\" stroke=\"#333\" stroke-width=\"6\"/>"
      << "<rect x=\"35\" y=\"35\" width=\"30\" height=\"30\" fill=\"#fff\" opacity=\"0.5\"/></svg>";
  std::ofstream(dir / "sprites/ring.svg")
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" height=\"50\">"
      << "<ellipse cx=\"40\" cy=\"25\" rx=\"36\" ry=\"20\" fill=\"none\" stroke=\"#3d8be8\" stroke-width=\"7\"/></svg>";
  const PixelImage fast = DrawFrame(dir.path(), true);
  const PixelImage plain = DrawFrame(dir.path(), false);
  ASSERT_EQ(fast.width, 720);
  ASSERT_EQ(plain.width, 720);
  size_t differing = 0;
  // Counts instead of stopping at the first difference, so a failure tells how much of the frame
  // is wrong.
  for (size_t i = 0; i < fast.argb.size(); ++i) differing += fast.argb[i] != plain.argb[i] ? 1 : 0;
  EXPECT_EQ(differing, 0u);

}

}  // namespace
}  // namespace vt::detail
