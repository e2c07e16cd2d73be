// UI ray casts: every element under a point, top-most first, with its layer; what hides an
// element from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace vt {
namespace {

// Builds small canvases and checks which elements a ray cast at a screen point returns, in what
// order and with what data. The fixture's helpers create canvases with a chosen sorting order and
// square images under any parent, and turn a hit list into names so that order and content can be
// compared in one step. Tests change a transform, a flag or a group and cast again straight away,
// without running a frame or a layout pass themselves. Points are screen positions measured from
// the centre of a 720 x 1280 screen.
class RaycastTest : public ::testing::Test {
 protected:
  RectTransform& MakeCanvas(const char* name, int sortingOrder) {
    RectTransform& rt = RectTransform::Create(scene, name);
    rt.gameObject().AddComponent<Canvas>().sortingOrder = sortingOrder;
    return rt;
  }
  // A 200 x 200 image centred at `offset` from its parent's centre.
  Image& MakeImage(const char* name, Transform& parent, Vec2 offset = {}) {
    RectTransform& rt = RectTransform::Create(scene, name, &parent);
    rt.sizeDelta = {200.0f, 200.0f};
    rt.anchoredPosition = offset;
    return rt.gameObject().AddComponent<Image>();
  }
  std::vector<std::string> Names(Vec2 p) {
    std::vector<std::string> out;
    for (const RaycastResult& r : EventSystem::Of(scene).RaycastAll(p)) out.push_back(r.gameObject->name());
    return out;
  }
  using Names_t = std::vector<std::string>;

  Scene scene;
  const Vec2 kCentre{360.0f, 640.0f};
};

TEST_F(RaycastTest, HitsComeTopMostFirstAcrossCanvases) {
  RectTransform& back = MakeCanvas("Back", 0);
  RectTransform& front = MakeCanvas("Front", 5);
  Image& a = MakeImage("A", back.transform());
  MakeImage("B", a.transform());                    // child of A: drawn after it
  MakeImage("C", back.transform(), {50.0f, 0.0f});  // sibling after A
  MakeImage("Top", front.transform(), {-50.0f, 0.0f});
  // Around x 360, A and B cover 260 to 460, C covers 310 to 510 and Top covers 210 to 410, so all
  // four are hit. Top wins by its canvas's sorting order, the others by draw order.
  EXPECT_EQ(Names(kCentre), (Names_t{"Top", "C", "B", "A"}));
  // x is 490 here, which only C reaches.
  EXPECT_EQ(Names(kCentre + Vec2{130.0f, 0.0f}), (Names_t{"C"}));
  EXPECT_TRUE(Names({5.0f, 5.0f}).empty());
  // Depth is the draw index within the canvas, so higher is on top.
  const auto hits = EventSystem::Of(scene).RaycastAll(kCentre);
  // The draw order is A 0, B 1, C 2. The hit list runs the other way, so C at index 1 has depth 2
  // and A at index 3 has depth 0.
  EXPECT_EQ(hits[1].depth, 2);
  EXPECT_EQ(hits[3].depth, 0);
  EXPECT_EQ(hits[0].sortingOrder, 5);
}

TEST_F(RaycastTest, ReportsTheLayerOfEachHit) {
  RectTransform& canvas = MakeCanvas("Canvas", 0);
  Image& bar = MakeImage("Bar", canvas.transform());
  const int dontDraw = scene.LayerFromName("DontDraw");
  bar.gameObject().SetLayer(dontDraw);
  // Covers x 410 to 610, while Bar covers 260 to 460. The casts at 360 and 560 each hit just one
  // of them.
  MakeImage("Plain", canvas.transform(), {150.0f, 0.0f});
  const auto hits = EventSystem::Of(scene).RaycastAll(kCentre);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].layer, dontDraw);
  EXPECT_EQ(scene.LayerToName(hits[0].layer), "DontDraw");
  const auto other = EventSystem::Of(scene).RaycastAll(kCentre + Vec2{200.0f, 0.0f});
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0].layer, 0);
}

TEST_F(RaycastTest, WhatHidesAnElementFromRayCasts) {
  RectTransform& canvas = MakeCanvas("Canvas", 0);
  Image& target = MakeImage("Target", canvas.transform());
  ASSERT_EQ(Names(kCentre).size(), 1u);

  // Each switch is set back before the next one is tried, so an empty result has a single cause.
  target.raycastTarget = false;
  EXPECT_TRUE(Names(kCentre).empty());
  target.raycastTarget = true;

  target.SetEnabled(false);
  EXPECT_TRUE(Names(kCentre).empty());
  target.SetEnabled(true);

  target.gameObject().SetActive(false);
  EXPECT_TRUE(Names(kCentre).empty());
  target.gameObject().SetActive(true);

  CanvasGroup& group = canvas.gameObject().AddComponent<CanvasGroup>();
  group.blocksRaycasts = false;
  // The group is on the canvas, yet it hides the image below it.
  EXPECT_TRUE(Names(kCentre).empty());
  group.blocksRaycasts = true;
  group.alpha = 0.0f;  // invisible but still there
  EXPECT_EQ(Names(kCentre).size(), 1u);
  group.alpha = 1.0f;

  // Scaled to nothing, the element has no area left to hit, although it is active and enabled.
  target.transform().SetLocalScale({0.0f, 0.0f, 1.0f});  // a popup button at rest
  EXPECT_TRUE(Names(kCentre).empty());
}

TEST_F(RaycastTest, TurnedScaledAndMaskedElements) {
  RectTransform& canvas = MakeCanvas("Canvas", 0);
  Image& img = MakeImage("Turned", canvas.transform());
  img.transform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
  // The corner region of the unturned square is outside the turned one.
  EXPECT_TRUE(Names(kCentre + Vec2{95.0f, 95.0f}).empty());
  EXPECT_EQ(Names(kCentre + Vec2{130.0f, 0.0f}).size(), 1u);
  img.transform().SetLocalEulerAngles({});
  img.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  // At double scale the half width is 200, so 180 is inside.
  EXPECT_EQ(Names(kCentre + Vec2{180.0f, 0.0f}).size(), 1u);

  // A masked list: children outside the mask's rectangle are not hit.
  RectTransform& viewport = RectTransform::Create(scene, "Viewport", &canvas.transform());
  viewport.anchoredPosition = {0.0f, 400.0f};
  viewport.sizeDelta = {100.0f, 100.0f};
  viewport.gameObject().AddComponent<RectMask2D>();
  MakeImage("Cell", viewport.transform(), {0.0f, 0.0f});  // 200 wide: sticks out of the mask
  // The mask is centred at y 1040. The enlarged image ends at y 840, so it can't add a hit here,
  // and the viewport itself has no graphic to be reported.
  EXPECT_EQ(Names(kCentre + Vec2{0.0f, 400.0f}), (Names_t{"Cell"}));
  // 80 from the centre is within the cell's half width of 100 but outside the mask's 50.
  EXPECT_TRUE(Names(kCentre + Vec2{80.0f, 400.0f}).empty());
}

TEST_F(RaycastTest, TextLabelsAreTargetsToo) {
  RectTransform& canvas = MakeCanvas("Canvas", 0);
  RectTransform& rt = RectTransform::Create(scene, "Label", &canvas.transform());
  rt.gameObject().AddComponent<Text>().text = "Level 1";
  EXPECT_EQ(Names(kCentre), (Names_t{"Label"}));
  // The label doesn't reach the corner of the screen, and the bare canvas isn't a target itself.
  EXPECT_TRUE(EventSystem::Of(scene).RaycastAll({0.0f, 0.0f}).empty());
}

}  // namespace
}  // namespace vt
