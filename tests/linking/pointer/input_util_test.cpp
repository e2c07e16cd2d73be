// Whether the pointer is over the UI: any element for the rope press test, elements on the
// "DontDraw" layer under the single touch (or the screen origin) for the other test.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "linking/input_util.h"

namespace vantrel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const vt::Vec2 kCentre{360.0f, 640.0f};  // of the default 720 x 1280 screen

class InputUtilTest : public ::testing::Test {
 protected:
  InputUtilTest() {
    vt::RectTransform& rt = vt::RectTransform::Create(scene, "Canvas");
    rt.gameObject().AddComponent<vt::Canvas>();
    canvas = &rt.transform();
  }
  // A 200 x 200 image with a button, centred `offset` pixels from the screen's centre.
  vt::GameObject& MakeButton(const char* name, vt::Vec2 offset = {}) {
    vt::RectTransform& rt = vt::RectTransform::Create(scene, name, canvas);
    rt.sizeDelta = {200.0f, 200.0f};
    rt.anchoredPosition = offset;
    rt.gameObject().AddComponent<vt::Image>();
    rt.gameObject().AddComponent<vt::Button>();
    return rt.gameObject();
  }
  void Pointer(vt::Vec2 position, bool down) {
    scene.GetOrAddSystem<vt::Input>().PushPointer(position, down);
    scene.Frame(kFrame);
  }

  vt::Scene scene;
  vt::Transform* canvas = nullptr;
};

TEST_F(InputUtilTest, CheckTouchUIIsTrueOverAnyElementAtThePointer) {
  MakeButton("SkipButton");
  Pointer(kCentre, true);
  EXPECT_TRUE(InputUtil::CheckTouchUI(scene));
  Pointer(kCentre + vt::Vec2{150.0f, 0.0f}, true);
  EXPECT_FALSE(InputUtil::CheckTouchUI(scene));
  Pointer(kCentre, false);  // the hover counts too: it tests the position, not the press
  EXPECT_TRUE(InputUtil::CheckTouchUI(scene));
}

TEST_F(InputUtilTest, IsPointerOverUIElementLooksOnlyForTheDontDrawLayer) {
  vt::GameObject& plain = MakeButton("Plain");
  Pointer(kCentre, true);
  EXPECT_FALSE(InputUtil::IsPointerOverUIElement(scene));  // no such layer yet
  plain.SetLayer(scene.LayerFromName(InputUtil::kDontDrawLayer));
  EXPECT_TRUE(InputUtil::IsPointerOverUIElement(scene));
  Pointer(kCentre + vt::Vec2{0.0f, 300.0f}, true);
  EXPECT_FALSE(InputUtil::IsPointerOverUIElement(scene));
}

TEST_F(InputUtilTest, WithoutExactlyOneTouchItTestsTheScreenOrigin) {
  vt::GameObject& corner = MakeButton("Corner", -kCentre);  // centred on the origin
  corner.SetLayer(scene.LayerFromName(InputUtil::kDontDrawLayer));
  MakeButton("Middle");
  Pointer(kCentre, false);  // hovering: no touch is down
  ASSERT_EQ(scene.GetOrAddSystem<vt::Input>().touchCount(), 0);
  const std::vector<vt::RaycastResult> hits = InputUtil::GetEventSystemRaycastResults(scene);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject, &corner);
  EXPECT_TRUE(InputUtil::IsPointerOverUIElement(scene));
  Pointer(kCentre, true);  // one touch, over the plain button
  EXPECT_FALSE(InputUtil::IsPointerOverUIElement(scene));
}

TEST_F(InputUtilTest, AGivenListIsTestedHitByHit) {
  const int dontDraw = scene.LayerFromName(InputUtil::kDontDrawLayer);
  vt::RaycastResult plain;
  vt::RaycastResult marked;
  marked.layer = dontDraw;
  EXPECT_FALSE(InputUtil::IsPointerOverUIElement(scene, {}));
  EXPECT_FALSE(InputUtil::IsPointerOverUIElement(scene, {plain, plain}));
  EXPECT_TRUE(InputUtil::IsPointerOverUIElement(scene, {plain, marked}));
}

}  // namespace
}  // namespace vantrel
