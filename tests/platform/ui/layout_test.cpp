// Canvas scaling and rect transform layout: where elements land on screen for several screens.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/scene.h"
#include "platform/render/render_system.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace vt {
namespace {

// Places rect transforms under a canvas and checks their rectangles and screen positions. The
// scaler tests turn a screen size into pixels per canvas unit and follow that scale through to the
// canvas size and its children. The rect transform tests work at scale 1 on a three-level tree of
// canvas, panel and item, where each level is placed relative to its parent. Most tests write the
// fields directly and then run UpdateLayout before reading results; setters that apply at once and
// frames that run the layout are covered as well.
constexpr float kFrame = 1.0f / 60.0f;

struct ScalerCase {
  int width;
  int height;
  // 0 follows the width ratio alone, 1 the height ratio alone, and values between blend the two.
  float match;
  float scale;  // expected screen pixels per canvas unit
};

class ScalerAtScreen : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(ScalerAtScreen, ScalesAndSizesTheCanvasToTheScreen) {
  const ScalerCase& c = GetParam();
  Scene scene;
  RenderSystem::Of(scene).SetScreenSize(c.width, c.height);
  RectTransform& root = RectTransform::Create(scene, "Canvas");
  CanvasScaler& scaler = root.gameObject().AddComponent<CanvasScaler>();
  scaler.matchWidthOrHeight = c.match;
  Canvas& canvas = root.gameObject().AddComponent<Canvas>();
  // A full-screen element and one pinned 50 units in from the top-right corner.
  RectTransform& full = RectTransform::Create(scene, "Full", &root.transform());
  full.anchorMin = {0.0f, 0.0f};
  full.anchorMax = {1.0f, 1.0f};
  full.sizeDelta = {0.0f, 0.0f};
  RectTransform& corner = RectTransform::Create(scene, "Corner", &root.transform());
  corner.anchorMin = corner.anchorMax = {1.0f, 1.0f};
  corner.anchoredPosition = {-50.0f, -50.0f};
  // The anchors, sizes and offsets above are plain field writes; this pass turns them into the
  // rectangles and positions read below.
  UISystem::Of(scene).UpdateLayout();

  EXPECT_NEAR(scaler.ScaleFor({static_cast<float>(c.width), static_cast<float>(c.height)}), c.scale, 1e-4f);
  EXPECT_NEAR(canvas.appliedScale(), c.scale, 1e-4f);
  // The canvas is measured in its own units: 1080 x 2400 at scale 1.5 gives 720 x 1600, and at
  // 1.875 it gives 576 x 1280.
  EXPECT_NEAR(root.rect().width, c.width / c.scale, 1e-2f);
  EXPECT_NEAR(root.rect().height, c.height / c.scale, 1e-2f);
  const auto corners = full.WorldCorners();  // bottom-left, top-left, top-right, bottom-right
  EXPECT_NEAR(corners[0].x, 0.0f, 1e-2f);
  EXPECT_NEAR(corners[0].y, 0.0f, 1e-2f);
  EXPECT_NEAR(corners[2].x, static_cast<float>(c.width), 1e-2f);
  EXPECT_NEAR(corners[2].y, static_cast<float>(c.height), 1e-2f);
  const Vec3 p = corner.transform().position();
  // The inset is in canvas units and grows with the scale: at 1.5 the 50 units are 75 pixels, so
  // on a 1080 wide screen x is 1005.
  EXPECT_NEAR(p.x, c.width - 50.0f * c.scale, 1e-2f);
  EXPECT_NEAR(p.y, c.height - 50.0f * c.scale, 1e-2f);
}

// The reference is 720 x 1280. For 1536 x 2048 the width ratio is 1536 / 720 = 2.1333 and the
// height ratio 2048 / 1280 = 1.6. For 1440 x 1280 the ratios are 2 and 1, and a match of 0.5 gives
// the square root of 2 * 1.
INSTANTIATE_TEST_SUITE_P(Screens, ScalerAtScreen,
                         ::testing::Values(ScalerCase{720, 1280, 0.0f, 1.0f},     // the reference
                                           ScalerCase{1080, 1920, 1.0f, 1.5f},    // same shape, bigger
                                           ScalerCase{1080, 2400, 0.0f, 1.5f},    // narrow: match width
                                           ScalerCase{1080, 2400, 1.0f, 1.875f},  // narrow: match height
                                           ScalerCase{1536, 2048, 1.0f, 1.6f},    // wide: match height
                                           ScalerCase{1536, 2048, 0.0f, 2.1333333f},
                                           ScalerCase{1440, 1280, 0.5f, 1.4142136f}),  // geometric mean
                         [](const ::testing::TestParamInfo<ScalerCase>& i) {
                           // Two screen sizes appear twice, so the match value is needed to keep
                           // the names unique, as in "1080x2400_match0" and "1080x2400_match100".
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height) + "_match" +
                                  std::to_string(static_cast<int>(i.param.match * 100.0f));
                         });

TEST(CanvasScalerTest, ExpandShrinkAndConstantSize) {
  CanvasScaler s;
  // The ratios are 1080 / 720 = 1.5 and 2400 / 1280 = 1.875. Expand takes the smaller, so the
  // whole reference area fits; Shrink takes the larger.
  s.screenMatchMode = ScreenMatchMode::Expand;
  EXPECT_FLOAT_EQ(s.ScaleFor({1080.0f, 2400.0f}), 1.5f);
  s.screenMatchMode = ScreenMatchMode::Shrink;
  EXPECT_FLOAT_EQ(s.ScaleFor({1080.0f, 2400.0f}), 1.875f);
  // The match mode is still Shrink here, but with a constant pixel size the result is scaleFactor
  // whatever the screen.
  s.uiScaleMode = ScaleMode::ConstantPixelSize;
  s.scaleFactor = 2.0f;
  EXPECT_FLOAT_EQ(s.ScaleFor({1080.0f, 2400.0f}), 2.0f);
}

class RectTransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = &RectTransform::Create(scene, "Canvas");
    root->gameObject().AddComponent<Canvas>();  // 720 x 1280 at scale 1
    panel = &RectTransform::Create(scene, "Panel", &root->transform());
    panel->sizeDelta = {400.0f, 300.0f};
    item = &RectTransform::Create(scene, "Item", &panel->transform());
    // Both anchors and the pivot are at the top left, so anchoredPosition is the distance from the
    // panel's top-left corner to the item's own, with y negative going down.
    item->anchorMin = {0.0f, 1.0f};
    item->anchorMax = {0.0f, 1.0f};
    item->pivot = {0.0f, 1.0f};
    item->sizeDelta = {50.0f, 20.0f};
    item->anchoredPosition = {10.0f, -10.0f};
    UISystem::Of(scene).UpdateLayout();
  }
  Scene scene;
  RectTransform* root = nullptr;
  RectTransform* panel = nullptr;
  RectTransform* item = nullptr;
};

TEST_F(RectTransformTest, AnchorsAndPivotPlaceTheRectangle) {
  // The panel is centred on the screen; the item hangs from its top-left corner.
  EXPECT_EQ(panel->rect(), (Rect{-200.0f, -150.0f, 400.0f, 300.0f}));
  const Vec3 p = item->transform().position();
  // The panel's left edge is at 160 and its top at 790, which puts the item's pivot at (170, 780).
  EXPECT_FLOAT_EQ(p.x, 360.0f - 200.0f + 10.0f);
  EXPECT_FLOAT_EQ(p.y, 640.0f + 150.0f - 10.0f);
  EXPECT_EQ(item->rect(), (Rect{0.0f, -20.0f, 50.0f, 20.0f}));
  EXPECT_TRUE(item->ContainsScreenPoint({p.x + 25.0f, p.y - 10.0f}));
  EXPECT_FALSE(item->ContainsScreenPoint({p.x - 1.0f, p.y - 10.0f}));
}

TEST_F(RectTransformTest, ParentResizeKeepsAnchoredPositionAndStretchFollows) {
  item->anchorMax = {1.0f, 1.0f};  // stretch across the panel's width
  // With anchors apart, sizeDelta is added to the distance between them: 600 - 20 = 580 wide.
  // Together with the x offset of 10 this leaves 10 units free on each side.
  item->sizeDelta = {-20.0f, 20.0f};
  panel->sizeDelta = {600.0f, 300.0f};
  UISystem::Of(scene).UpdateLayout();
  EXPECT_FLOAT_EQ(item->rect().width, 580.0f);
  EXPECT_EQ(item->anchoredPosition, (Vec2{10.0f, -10.0f}));
  EXPECT_FLOAT_EQ(item->transform().position().x, 360.0f - 300.0f + 10.0f);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
  // Code (or a tween) moves the transform: the layout keeps that and reports it.
  item->transform().SetLocalPosition({-150.0f, 100.0f, 0.0f});
  UISystem::Of(scene).UpdateLayout();
  EXPECT_EQ(item->anchoredPosition, (Vec2{50.0f, -50.0f}));
  EXPECT_FLOAT_EQ(item->transform().localPosition().x, -150.0f);
  // Re-parenting with the world position kept shows at the same place.
  const Vec3 before = item->transform().position();
  item->transform().SetParent(&root->transform(), true);
  UISystem::Of(scene).UpdateLayout();
  EXPECT_NEAR(item->transform().position().x, before.x, 1e-3f);
  EXPECT_NEAR(item->transform().position().y, before.y, 1e-3f);
  // A position tween on the transform does not fight the layout.
  TweenManager& tweens = scene.GetOrAddSystem<TweenManager>();
  tweens.MoveLocal(panel->transform(), {0.0f, 200.0f, 0.0f}, 0.1f);
  // Ten frames last about 0.17 s, longer than the 0.1 s tween. The panel ends 200 above the screen
  // centre, at 640 + 200 = 840.
  for (int i = 0; i < 10; ++i) scene.Frame(kFrame);
  EXPECT_NEAR(panel->anchoredPosition.y, 200.0f, 1e-3f);
  EXPECT_NEAR(panel->transform().position().y, 840.0f, 1e-3f);
}

TEST_F(RectTransformTest, SetAnchoredPositionAndSizeApplyAtOnce) {
  panel->SetAnchoredPosition({100.0f, 0.0f});
  // Read without UpdateLayout in between, because the setter itself has to move the transform: 360
  // + 100 = 460.
  EXPECT_FLOAT_EQ(panel->transform().position().x, 460.0f);
  // Axis 1 is the height.
  panel->SetSizeWithCurrentAnchors(1, 120.0f);
  EXPECT_FLOAT_EQ(panel->rect().height, 120.0f);
  RenderSystem::Of(scene).SetScreenSize(1080, 1920);
  UISystem::Of(scene).UpdateLayout();
  // The canvas follows the new screen size at the next layout pass; its centre is at 1080 / 2 =
  // 540.
  EXPECT_FLOAT_EQ(root->transform().position().x, 540.0f);
}

}  // namespace
}  // namespace vt
