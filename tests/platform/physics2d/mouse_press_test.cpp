// A press of the pointer on 2D colliders reaches the components of the collider's object and
// of its rigid body's object, once each, in the frame of the press; not a press elsewhere, not
// a held pointer, not a press that lands on the UI.
#include <gtest/gtest.h>

#include "contact_recorder.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace vt::test {
namespace {

class PressCounter : public Component {
 public:
  int presses = 0;
  void OnMouseDown() override { ++presses; }
};

class MousePressTest : public ::testing::Test {
 protected:
  MousePressTest() {
    RenderSystem::Of(scene).SetScreenSize(720, 1280);
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
    cam.AddComponent<Camera>().orthographicSize = 8.0f;
  }
  // Presses (and holds) the pointer at a world point for one frame.
  void PressAt(Vec2 world, bool down = true) {
    const Vec3 s = Camera::Main(scene)->WorldToScreenPoint({world, 0.0f});
    scene.GetOrAddSystem<Input>().PushPointer({s.x, s.y}, down);
    scene.Frame(1.0f / 60.0f);
  }
  Scene scene;
};

TEST_F(MousePressTest, APressReachesTheColliderAndItsBodyOnceEachInThePressFrame) {
  GameObject& body = scene.CreateObject("Body");
  AddBody(body, RigidbodyType2D::Kinematic);
  auto& onBody = body.AddComponent<PressCounter>();
  GameObject& part = scene.CreateObject("Part", &body.transform());
  AddBox(part, {1.0f, 1.0f});
  auto& inner = AddBox(part, {0.5f, 0.5f});  // a second collider of the same object under the pointer
  inner.isTrigger = true;
  auto& onPart = part.AddComponent<PressCounter>();
  GameObject& other = scene.CreateObject("Other");
  other.transform().SetPosition({3.0f, 0.0f, 0.0f});
  AddBox(other, {1.0f, 1.0f});
  auto& onOther = other.AddComponent<PressCounter>();
  scene.Frame(1.0f / 60.0f);

  PressAt({0.1f, 0.1f});
  EXPECT_EQ(onPart.presses, 1);
  EXPECT_EQ(onBody.presses, 1);
  EXPECT_EQ(onOther.presses, 0);
  PressAt({0.1f, 0.1f});  // held: no new press
  PressAt({0.1f, 0.1f}, false);
  EXPECT_EQ(onPart.presses, 1);
  PressAt({5.0f, 5.0f});  // a press on nothing
  PressAt({5.0f, 5.0f}, false);
  EXPECT_EQ(onPart.presses + onBody.presses + onOther.presses, 2);
  PressAt({3.0f, 0.0f});
  EXPECT_EQ(onOther.presses, 1);
}

TEST_F(MousePressTest, APressOnTheUIDoesNotReachTheWorldBehindIt) {
  GameObject& thing = scene.CreateObject("Thing");
  AddBox(thing, {2.0f, 2.0f});
  auto& counter = thing.AddComponent<PressCounter>();
  RectTransform& canvas = RectTransform::Create(scene, "Canvas");
  canvas.gameObject().AddComponent<Canvas>();
  RectTransform& button = RectTransform::Create(scene, "Button", &canvas.transform());
  button.sizeDelta = {300.0f, 300.0f};
  button.gameObject().AddComponent<Image>();
  scene.Frame(1.0f / 60.0f);
  PressAt({0.0f, 0.0f});
  EXPECT_EQ(counter.presses, 0);
  PressAt({0.0f, 0.0f}, false);
  button.gameObject().SetActive(false);
  PressAt({0.0f, 0.0f});
  EXPECT_EQ(counter.presses, 1);
}

}  // namespace
}  // namespace vt::test
