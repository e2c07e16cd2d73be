// The pointer tools of the gears, fed through the real input system: picking up, carrying,
// snapping and dropping gears (MoveGear, GearMoving), and the two drag helpers.
#include <gtest/gtest.h>

#include <vector>

#include "gear_scene.h"
#include "gears/gear_boom.h"
#include "gears/gear_moving.h"
#include "gears/gear_twirl.h"
#include "gears/mouse_drag_2d.h"
#include "gears/move_gear.h"
#include "gears/static_mouse_drag.h"
#include "platform/input/input.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/joint2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/render_system.h"

namespace vantrel::gears_test {
namespace {

// Feeds pointer samples to the gear tools one frame at a time and checks what the tools, gears and
// joints look like afterwards. Tests give positions in world units; the fixture turns them into
// screen points through its tagged camera, pushes them into the scene's input and runs a frame. A
// typical test creates the tool and its gears, runs two frames, then presses, carries and
// releases, reading state between the steps. The last two tests need no pointer and use the plain
// gear scene without a camera.
class Pointer : public GearScene {
 protected:
  // The camera must exist before the first pointer sample, since each sample is converted through
  // it. Its size of 8 comes back in the expected width of the drag line, so change both together.
  Pointer() {
    vt::RenderSystem::Of(scene).SetScreenSize(720, 1280);
    vt::GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
    cam.AddComponent<vt::Camera>().orthographicSize = 8.0f;
  }
  vt::Vec2 Screen(vt::Vec2 world) const {
    const vt::Vec3 s = vt::Camera::Main(scene)->WorldToScreenPoint({world, 0.0f});
    return {s.x, s.y};
  }
  // One frame with the pointer at `at` (world), held or not.
  void Pointer_(vt::Vec2 at, bool down) {
    // The sample is pushed before the frame runs, so that same frame already sees it. Pushing
    // after it would shift the checks that expect a result from a single press.
    scene.GetOrAddSystem<vt::Input>().PushPointer(Screen(at), down);
    scene.Frame(kFrame);
  }
  // A movable gear on a hinge to the world, its motor on or off.
  Gear& Movable(vt::Vec3 at, bool motor) {
    // The default root radius of 1.0 stays, so the ring reaches from 0.2 to 1.0 and a press 0.9
    // from the centre lands on it.
    Design d;
    d.inner = 0.2f;
    Gear& g = Add(d, at, true);
    // Without gravity, movement of the gear comes from the tool or its hinge, which the position
    // checks after a drop depend on.
    g.GetComponent<vt::Rigidbody2D>()->gravityScale = 0.0f;
    vt::HingeJoint2D& hinge = g.AddHingeJoint2D();
    hinge.useMotor = motor;
    // The motor values are set even when the motor is off, so useMotor alone tells the two kinds
    // of gear apart.
    hinge.motor = {.motorSpeed = -90.0f, .maxMotorTorque = 100.0f};
    g.gameObject().SetTag("GearMove");
    g.gameObject().AddComponent<GearMoving>();
    return g;
  }
  // An empty list gives a tool with nowhere to snap, so a drag can't end that way. Places are kept
  // as pointers to transforms of objects in the scene, and must be added before the drag.
  MoveGear& Mover(std::vector<vt::Vec3> places, float distance = 0.15f) {
    vt::GameObject& root = scene.CreateObject("Level");
    MoveGear& move = root.AddComponent<MoveGear>();
    for (vt::Vec3 p : places) {
      vt::GameObject& place = scene.CreateObject("Place");
      place.transform().SetPosition(p);
      move.listPointCorrect.push_back(&place.transform());
    }
    move.distanceMatch = distance;
    return move;
  }
  // Presses at `from` (on the gear), waits for the lift and carries the pointer to `to` in steps.
  void PickAndCarry(MoveGear& move, vt::Vec2 from, vt::Vec2 to, int steps = 30) {
    Pointer_(from, true);
    // The lift takes 0.1 s, about 6 frames of 1/60 s, so 10 tries are enough; the bound ends the
    // loop if no gear was picked.
    for (int i = 0; i < 10 && !move.isMousePressed; ++i) Pointer_(from, true);
    // Counting from 1 to steps makes the last sample exactly `to`. The cast keeps i / steps from
    // being an integer division, which would give 0 until the last step.
    for (int i = 1; i <= steps; ++i) Pointer_(vt::Vec2::Lerp(from, to, static_cast<float>(i) / steps), true);
    for (int i = 0; i < 10; ++i) Pointer_(to, true);  // the gear catches up with the pointer
  }
  vt::Vec2 At(const Gear& g) const { return g.transform().position().xy(); }
};

TEST_F(Pointer, PressOnNothingDoesNothingAndAPressAmongOverlapsPicksTheTaggedGear) {
  // With no places, only the pointer can change what is being carried.
  MoveGear& move = Mover({});
  Gear& gear = Movable({0.0f, 0.0f, 0.0f}, true);
  Frames(2);
  Pointer_({5.0f, 5.0f}, true);
  EXPECT_FALSE(move.gearMoving);
  // The release makes the next press a new one.
  Pointer_({5.0f, 5.0f}, false);
  // An untagged trigger made first lies over the gear's ring: the gear is still the one picked.
  vt::GameObject& cover = scene.CreateObject("Cover");
  // Centred exactly on the coming press point, so both colliders lie under the pointer.
  cover.transform().SetPosition({0.9f, 0.0f, 0.0f});
  cover.AddComponent<vt::BoxCollider2D>().isTrigger = true;
  Frames(2);
  Pointer_({0.9f, 0.0f}, true);
  EXPECT_EQ(move.gearMoving.Get(), gear.GetComponent<GearMoving>());
  // The centre goes from x 0 to 0.9 in the press frame: the distance between the grip point and
  // the centre is not kept.
  EXPECT_EQ(gear.transform().position().x, 0.9f) << "the gear jumps to the pointer";
  EXPECT_FALSE(gear.GetComponent<vt::HingeJoint2D>()->useMotor) << "its motor stops while it is carried";
}

TEST_F(Pointer, ReleaseDuringTheLiftDoesNotDropTheGear) {
  MoveGear& move = Mover({});
  Gear& gear = Movable({0.0f, 0.0f, 0.0f}, true);
  Frames(2);
  Pointer_({0.9f, 0.0f}, true);
  Pointer_({0.9f, 0.0f}, false);  // within the 0.1 s lift
  EXPECT_TRUE(move.gearMoving);
  // With the release above this makes 11 frames, about 0.18 s, so the 0.1 s lift has ended with
  // the pointer up.
  for (int i = 0; i < 10; ++i) Pointer_({0.9f, 0.0f}, false);
  EXPECT_TRUE(move.isMousePressed) << "lifting became carrying";
  // The lift carries the gear 0.8 above the pointer: pointer y 0 gives 0.8, and pointer y 1 below
  // gives 1.8.
  EXPECT_NEAR(gear.transform().position().y, 0.8f, 1e-4f);
  // The next held pointer moves it on.
  for (int i = 0; i < 20; ++i) Pointer_({2.0f, 1.0f}, true);
  EXPECT_NEAR(At(gear).x, 2.0f, 0.01f);
  EXPECT_NEAR(At(gear).y, 1.8f, 0.01f);
}

TEST_F(Pointer, SnapFillsAPlaceAFilledPlaceIsPassedAndPickingUpAgainFreesIt) {
  MoveGear& move = Mover({{3.0f, 3.0f, 0.0f}});
  Gear& first = Movable({-3.0f, -3.0f, 0.0f}, true);
  Gear& second = Movable({3.0f, -3.0f, 0.0f}, false);
  Frames(2);
  // The press is 0.9 right of the centre at x -3. The end is 0.8 below the place, so the lifted
  // gear arrives at 2.2 + 0.8 = 3.0, within the 0.15 match distance.
  PickAndCarry(move, {-2.1f, -3.0f}, {3.0f, 2.2f});
  EXPECT_FALSE(move.gearMoving) << "the snap ends the drag although the pointer is held";
  // An exact comparison, because a snap puts the gear on the place itself and not just near it.
  EXPECT_EQ(first.transform().position(), (vt::Vec3{3.0f, 3.0f, 0.0f}));
  ASSERT_EQ(move.listPointHasGear.size(), 1u);
  EXPECT_TRUE(first.GetComponent<vt::HingeJoint2D>()->useMotor) << "the motor the level gave it runs again";
  Pointer_({3.0f, 2.2f}, false);

  // The second gear carried over the filled place keeps following the pointer.
  PickAndCarry(move, {3.9f, -3.0f}, {3.0f, 2.2f});
  // The second gear's centre is on the same place, yet the drag goes on, because the place is
  // already in listPointHasGear.
  EXPECT_TRUE(move.isMousePressed);
  EXPECT_NEAR(At(second).x, 3.0f, 0.02f);
  EXPECT_FALSE(second.GetComponent<vt::HingeJoint2D>()->useMotor) << "a gear without a motor never gets one";
  Pointer_({-2.0f, 2.2f}, true);
  // Twenty more frames let the gear catch up before the release, so the drop position is not taken
  // in mid-movement.
  for (int i = 0; i < 20; ++i) Pointer_({-2.0f, 2.2f}, true);
  Pointer_({-2.0f, 2.2f}, false);
  EXPECT_FALSE(second.GetComponent<vt::HingeJoint2D>()->useMotor);
  const vt::Vec2 dropped = At(second);
  // Half a second would show a pull back towards (3, -3), where the hinge was first made.
  Frames(30);
  EXPECT_NEAR(At(second).x, dropped.x, 1e-3f) << "a dropped gear stays where it is";
  EXPECT_NEAR(At(second).y, dropped.y, 1e-3f);

  // Lifting the first gear off its place frees it.
  Pointer_({3.9f, 3.0f}, true);
  EXPECT_TRUE(move.listPointHasGear.empty());
}

TEST_F(Pointer, GearLyingOnAPlaceAtTheStartDoesNotHoldIt) {
  MoveGear& move = Mover({{0.0f, 0.0f, 0.0f}});
  Movable({0.0f, 0.0f, 0.0f}, false);
  Gear& other = Movable({-4.0f, -4.0f, 0.0f}, false);
  Frames(2);
  EXPECT_TRUE(move.listPointHasGear.empty());
  // Pointer y -0.8 plus the 0.8 lift puts the centre on the origin, where the first gear already
  // lies.
  PickAndCarry(move, {-3.1f, -4.0f}, {0.0f, -0.8f});
  EXPECT_EQ(move.listPointHasGear.size(), 1u) << "the place counts as free";
  EXPECT_NEAR(vt::Vec2::Distance(At(other), {0.0f, 0.0f}), 0.0f, 1e-4f);
}

// ---- drag helpers ----

TEST_F(Pointer, MouseDragPullsABodyOnASpringAndLetsGoWithGravityOne) {
  vt::GameObject& tool = scene.CreateObject("Drag");
  vt::LineRenderer& line = tool.AddComponent<vt::LineRenderer>();
  MouseDrag2D& drag = tool.AddComponent<MouseDrag2D>();
  // No frame has run yet, so the line must already be off when adding the drag returns.
  EXPECT_FALSE(line.enabled()) << "hidden until a body is gripped";
  Gear& gear = Add({}, {0.0f, 0.0f, 0.0f}, true);
  vt::Rigidbody2D& body = *gear.GetComponent<vt::Rigidbody2D>();
  // Values unlike the 1.0 and 10.0 expected later, so the checks can tell a restored value from a
  // fixed one: drag returns to 0.5, while gravity ends at 1.0 and not at 0.3.
  body.gravityScale = 0.3f;
  body.linearDrag = 0.5f;
  Frames(2);
  Pointer_({0.9f, 0.0f}, true);
  ASSERT_EQ(drag.connected(), &body);
  vt::SpringJoint2D* spring = gear.GetComponent<vt::SpringJoint2D>();
  ASSERT_NE(spring, nullptr);
  EXPECT_FALSE(spring->autoConfigureDistance);
  EXPECT_EQ(spring->distance, 0.0f);
  EXPECT_EQ(spring->dampingRatio, 1.0f);
  EXPECT_EQ(spring->frequency, 5.0f);
  EXPECT_EQ(spring->anchor, (vt::Vec2{0.0f, 0.0f})) << "gripped at the gear's centre";
  EXPECT_EQ(body.linearDrag, 10.0f);
  EXPECT_TRUE(line.enabled());
  for (int i = 0; i < 90; ++i) Pointer_({3.0f, 2.0f}, true);
  EXPECT_GT(At(gear).x, 1.5f) << "the spring pulls the body towards the pointer";
  EXPECT_NEAR(line.startWidth, 8.0f * MouseDrag2D::lineWidth, 1e-6f);
  // Point 0 of the line is the pointer's end.
  EXPECT_NEAR(line.GetPosition(0).x, 3.0f, 1e-3f);
  Pointer_({3.0f, 2.0f}, false);
  EXPECT_EQ(drag.connected(), nullptr);
  EXPECT_EQ(body.gravityScale, 1.0f);
  EXPECT_EQ(body.linearDrag, 0.5f);
  EXPECT_FALSE(line.enabled());
  // The spring is looked up only after another frame, while connected() is already null in the
  // release frame.
  Frames(1);
  EXPECT_EQ(gear.GetComponent<vt::SpringJoint2D>(), nullptr);

  // Gripping at the pressed point, and nothing for a collider without a body.
  drag.attachToCenterOfMass = false;
  // The position is read afresh because the gear has moved. The pull at its centre has not turned
  // it, so 0.9 in the world is also about 0.9 in the anchor's local space.
  Pointer_({At(gear).x + 0.9f, At(gear).y}, true);
  ASSERT_NE(gear.GetComponent<vt::SpringJoint2D>(), nullptr);
  EXPECT_NEAR(gear.GetComponent<vt::SpringJoint2D>()->anchor.x, 0.9f, 1e-3f);
  Pointer_({0.0f, 0.0f}, false);
  vt::GameObject& wall = scene.CreateObject("Wall");
  wall.transform().SetPosition({-5.0f, 0.0f, 0.0f});
  wall.AddComponent<vt::BoxCollider2D>();
  Frames(2);
  Pointer_({-5.0f, 0.0f}, true);
  EXPECT_EQ(drag.connected(), nullptr);
}

TEST_F(Pointer, StaticDragMovesItsBodyWithThePointerWhileHeld) {
  vt::GameObject& object = scene.CreateObject("Block");
  vt::Rigidbody2D& body = object.AddComponent<vt::Rigidbody2D>();
  object.AddComponent<vt::BoxCollider2D>();
  StaticMouseDrag& drag = scene.CreateObject("Drag").AddComponent<StaticMouseDrag>();
  // The body is assigned by hand, and the press at (1, 1) is away from the block's centre at the
  // origin.
  drag.body = &body;
  Frames(2);
  Pointer_({1.0f, 1.0f}, true);
  EXPECT_TRUE(body.isKinematic());
  for (int i = 0; i < 10; ++i) Pointer_({2.0f, -1.0f}, true);
  EXPECT_NEAR(object.transform().position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(object.transform().position().y, -1.0f, 1e-3f);
  Pointer_({2.0f, -1.0f}, false);
  EXPECT_EQ(drag.connected(), nullptr);
  EXPECT_EQ(body.bodyType, vt::RigidbodyType2D::Dynamic);
  // Half a second of falling is ample to get from y -1 below -1.2.
  Frames(30);
  EXPECT_LT(object.transform().position().y, -1.2f) << "dynamic again, it falls";
}

// ---- switches ----

TEST_F(GearScene, GearBoomFiresOnceWhenTurnedPastATinyAngle) {
  vt::GameObject& part = scene.CreateObject("Part");
  vt::GameObject& before = scene.CreateObject("Before");
  vt::GameObject& after = scene.CreateObject("After");
  after.SetActive(false);
  GearBoom& boom = part.AddComponent<GearBoom>();
  boom.boonBefore = &before;
  boom.boonAfter = &after;
  part.transform().SetEulerAngles({0.0f, 0.0f, 0.1f});  // within the 0.16 degree tolerance
  Frames(2);
  EXPECT_FALSE(boom.isExploded);
  part.transform().SetEulerAngles({0.0f, 0.0f, 0.3f});
  Frames(1);
  EXPECT_TRUE(boom.isExploded);
  EXPECT_FALSE(before.activeSelf());
  EXPECT_TRUE(after.activeSelf());
  // Still turned, it does not fire again.
  before.SetActive(true);
  after.SetActive(false);
  part.transform().SetEulerAngles({0.0f, 0.0f, 40.0f});
  Frames(3);
  EXPECT_TRUE(before.activeSelf());
  EXPECT_FALSE(after.activeSelf());
}

TEST_F(GearScene, GearTwirlSwitchesItsHingeMotor) {
  Gear& gear = Add({}, {}, true);
  vt::HingeJoint2D& hinge = gear.AddHingeJoint2D();
  GearTwirl& twirl = gear.gameObject().AddComponent<GearTwirl>();
  // Called before any frame has run; the motor flag has to change within the call itself.
  twirl.Run();
  EXPECT_TRUE(hinge.useMotor);
  Frames(1);
  twirl.Stop();
  EXPECT_FALSE(hinge.useMotor);
}

}  // namespace
}  // namespace vantrel::gears_test
