// 2D trigger contacts: one enter per overlap start whatever moves the bodies (simulation,
// parent, code), none without a rigid body on either side, none for inactive colliders, and
// nothing breaks when a callback destroys what it touched.
#include <gtest/gtest.h>

#include <string>

#include "contact_recorder.h"
#include "platform/core/log.h"

namespace vt::test {
namespace {

// A static zone (trigger without a rigid body) at (0, 5), 2 x 2.
GameObject& MakeZone(Scene& scene, const char* name = "Zone") {
  GameObject& zone = scene.CreateObject(name);
  zone.transform().SetPosition({0.0f, 5.0f, 0.0f});
  AddBox(zone, {2.0f, 2.0f}, true);
  zone.AddComponent<ContactRecorder>();
  return zone;
}

// How the item travels into the zone.
enum class Mover { ParentTransform, OwnTransform };

struct CarriedCase {
  std::string name;
  RigidbodyType2D type;
  Mover mover;
  bool itemIsTrigger;
};

class CarriedIntoZoneTest : public ::testing::TestWithParam<CarriedCase> {};

// The item starts at x = -6 and moves right by 0.1 per frame through the zone (x -1..1) and out.
TEST_P(CarriedIntoZoneTest, OneEnterOnTheWayInOneExitOnTheWayOut) {
  const CarriedCase& c = GetParam();
  Scene scene;
  GameObject& zone = MakeZone(scene);
  GameObject& carrier = scene.CreateObject("Carrier");
  carrier.transform().SetPosition({-6.0f, 5.0f, 0.0f});
  GameObject& item = scene.CreateObject("Item", &carrier.transform());
  AddBody(item, c.type);
  AddBox(item, {0.5f, 0.5f}, c.itemIsTrigger);
  auto& itemLog = item.AddComponent<ContactRecorder>();
  auto& zoneLog = *zone.GetComponent<ContactRecorder>();
  Transform& moved = c.mover == Mover::ParentTransform ? carrier.transform() : item.transform();

  std::vector<int> enterFrames;
  for (int frame = 0; frame < 130; ++frame) {
    moved.SetPosition(moved.position() + Vec3{0.1f, 0.0f, 0.0f});
    size_t before = itemLog.events.size();
    scene.Frame(kFrame);
    if (itemLog.events.size() != before && itemLog.events.back() == "enter:Zone") enterFrames.push_back(frame);
    if (frame == 60) {
      // Well inside: still exactly one enter on each side.
      EXPECT_EQ(itemLog.events, (std::vector<std::string>{"enter:Zone"}));
      EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"enter:Item"}));
    }
  }
  EXPECT_EQ(itemLog.events, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
  EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"enter:Item", "exit:Item"}));
  // The item's edge (x + 0.25) reaches the zone (x = -1) after about 47 frames of 0.1.
  ASSERT_EQ(enterFrames.size(), 1u);
  EXPECT_NEAR(enterFrames[0], 47, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, CarriedIntoZoneTest,
    ::testing::Values(CarriedCase{"kinematic_by_parent", RigidbodyType2D::Kinematic, Mover::ParentTransform, false},
                      CarriedCase{"kinematic_by_code", RigidbodyType2D::Kinematic, Mover::OwnTransform, false},
                      CarriedCase{"static_body_by_parent", RigidbodyType2D::Static, Mover::ParentTransform, false},
                      CarriedCase{"kinematic_trigger_by_parent", RigidbodyType2D::Kinematic, Mover::ParentTransform, true}),
    [](const auto& info) { return info.param.name; });

TEST(TriggerContactsTest, DynamicBodyFallingIntoAZoneEntersOnce) {
  Scene scene;
  GameObject& zone = MakeZone(scene);
  GameObject& ball = scene.CreateObject("Ball");
  ball.transform().SetPosition({0.0f, 9.0f, 0.0f});
  AddBody(ball, RigidbodyType2D::Dynamic);
  ball.AddComponent<CircleCollider2D>().radius = 0.25f;
  auto& ballLog = ball.AddComponent<ContactRecorder>();
  // Floor inside the zone, so the ball comes to rest in it.
  GameObject& floor = scene.CreateObject("Floor");
  floor.transform().SetPosition({0.0f, 4.5f, 0.0f});
  AddBox(floor, {4.0f, 0.2f});
  RunFrames(scene, 180);
  EXPECT_EQ(ballLog.Count("enter:Zone"), 1);
  EXPECT_EQ(ballLog.Count("exit:Zone"), 0);
  EXPECT_EQ(zone.GetComponent<ContactRecorder>()->events, (std::vector<std::string>{"enter:Ball"}));
  EXPECT_EQ(ballLog.Count("hit:Floor"), 1);
  EXPECT_NEAR(ball.transform().position().y, 4.6f + 0.25f, 0.05f);
}

TEST(TriggerContactsTest, NoRigidBodyOnEitherSideReportsNothing) {
  Scene scene;
  GameObject& zone = MakeZone(scene);
  GameObject& plain = scene.CreateObject("Plain");
  plain.transform().SetPosition({-3.0f, 5.0f, 0.0f});
  AddBox(plain, {0.5f, 0.5f});
  auto& log = plain.AddComponent<ContactRecorder>();
  for (int i = 0; i < 40; ++i) {
    plain.transform().SetPosition(plain.transform().position() + Vec3{0.1f, 0.0f, 0.0f});
    scene.Frame(kFrame);
  }
  EXPECT_TRUE(log.events.empty());
  EXPECT_TRUE(zone.GetComponent<ContactRecorder>()->events.empty());
  // The collider still moved with its transform: a point query finds it at its new place.
  EXPECT_EQ(Physics2DWorld::Of(scene).OverlapPoint({1.2f, 5.0f}), (std::vector<Collider2D*>{plain.GetComponent<Collider2D>()}));
}

TEST(TriggerContactsTest, ColliderOnAChildReportsToItsObjectAndToTheBodysObject) {
  Scene scene;
  MakeZone(scene);
  GameObject& body = scene.CreateObject("Body");
  body.transform().SetPosition({0.0f, 8.0f, 0.0f});
  AddBody(body, RigidbodyType2D::Dynamic);
  auto& bodyLog = body.AddComponent<ContactRecorder>();
  GameObject& part = scene.CreateObject("Part", &body.transform());
  part.transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
  AddBox(part, {0.4f, 0.4f});
  auto& partLog = part.AddComponent<ContactRecorder>();
  EXPECT_EQ(part.GetComponent<Collider2D>()->attachedRigidbody(), body.GetComponent<Rigidbody2D>());
  RunFrames(scene, 45);
  EXPECT_EQ(partLog.events, (std::vector<std::string>{"enter:Zone"}));
  EXPECT_EQ(bodyLog.events, (std::vector<std::string>{"enter:Zone"}));
}

TEST(TriggerContactsTest, InactiveOrDisabledCollidersReportNothing) {
  Scene scene;
  GameObject& zone = MakeZone(scene);
  GameObject& off = MakeZone(scene, "OffZone");
  off.SetActive(false);
  GameObject& disabledZone = MakeZone(scene, "DisabledZone");
  disabledZone.GetComponent<Collider2D>()->SetEnabled(false);
  GameObject& item = scene.CreateObject("Item");
  item.transform().SetPosition({0.0f, 5.0f, 0.0f});
  AddBody(item, RigidbodyType2D::Kinematic);
  AddBox(item, {0.5f, 0.5f});
  auto& log = item.AddComponent<ContactRecorder>();
  RunFrames(scene, 5);
  EXPECT_EQ(log.events, (std::vector<std::string>{"enter:Zone"}));
  EXPECT_TRUE(off.GetComponent<ContactRecorder>()->events.empty());
  EXPECT_TRUE(disabledZone.GetComponent<ContactRecorder>()->events.empty());

  // Leaving by deactivation is silent on both sides; coming back is a new enter.
  zone.SetActive(false);
  RunFrames(scene, 5);
  EXPECT_EQ(log.events, (std::vector<std::string>{"enter:Zone"}));
  zone.SetActive(true);
  RunFrames(scene, 5);
  EXPECT_EQ(log.events, (std::vector<std::string>{"enter:Zone", "enter:Zone"}));

  // An inactive item's components hear nothing, and neither does the zone about it.
  item.SetActive(false);
  RunFrames(scene, 3);
  item.transform().SetPosition({0.0f, 20.0f, 0.0f});
  RunFrames(scene, 3);
  EXPECT_EQ(zone.GetComponent<ContactRecorder>()->events, (std::vector<std::string>{"enter:Item", "enter:Item"}));
}

TEST(TriggerContactsTest, TurningDynamicInsideAZoneIsNotANewEnter) {
  Scene scene;
  MakeZone(scene);
  GameObject& item = scene.CreateObject("Item");
  item.transform().SetPosition({0.0f, 5.5f, 0.0f});
  auto& rb = AddBody(item, RigidbodyType2D::Kinematic);
  rb.gravityScale = 0.1f;  // drifts down slowly, staying in the zone for a while
  AddBox(item, {0.5f, 0.5f});
  auto& log = item.AddComponent<ContactRecorder>();
  RunFrames(scene, 5);
  rb.bodyType = RigidbodyType2D::Dynamic;
  RunFrames(scene, 10);
  rb.bodyType = RigidbodyType2D::Kinematic;
  RunFrames(scene, 10);
  EXPECT_EQ(log.events, (std::vector<std::string>{"enter:Zone"}));
}

// Destroys the other collider's object the moment it is touched.
class Destroyer : public Component {
 public:
  void OnTriggerEnter2D(Collider2D& other) override { scene().DestroyImmediate(other.gameObject()); }
};

TEST(TriggerContactsTest, DestroyingTheOtherInACallbackIsSafe) {
  Scene scene;
  GameObject& zone = MakeZone(scene);
  zone.AddComponent<Destroyer>();
  GameObject& first = scene.CreateObject("First");
  first.transform().SetPosition({0.0f, 5.0f, 0.0f});
  AddBody(first, RigidbodyType2D::Kinematic);
  AddBox(first, {0.5f, 0.5f});
  GameObject& second = scene.CreateObject("Second");
  second.transform().SetPosition({0.5f, 5.0f, 0.0f});
  AddBody(second, RigidbodyType2D::Kinematic);
  AddBox(second, {0.5f, 0.5f});
  Ref<GameObject> a(first);
  Ref<GameObject> b(second);
  RunFrames(scene, 5);
  EXPECT_FALSE(a.IsValid());
  EXPECT_FALSE(b.IsValid());
  EXPECT_EQ(zone.GetComponent<ContactRecorder>()->events, (std::vector<std::string>{"enter:First", "enter:Second"}));
  EXPECT_EQ(Physics2DWorld::Of(scene).bodyCount(), 1);  // only the zone's own static body
}

TEST(TriggerContactsTest, SwitchingTriggerOffTurnsTheOverlapIntoACollision) {
  Scene scene;
  GameObject& zone = MakeZone(scene);
  GameObject& ball = scene.CreateObject("Ball");
  ball.transform().SetPosition({0.0f, 7.0f, 0.0f});
  AddBody(ball, RigidbodyType2D::Dynamic);
  ball.AddComponent<CircleCollider2D>().radius = 0.25f;
  auto& log = ball.AddComponent<ContactRecorder>();
  zone.GetComponent<Collider2D>()->isTrigger = false;  // a solid block now
  RunFrames(scene, 60);
  EXPECT_EQ(log.events, (std::vector<std::string>{"hit:Zone"}));
  EXPECT_NEAR(ball.transform().position().y, 6.25f, 0.05f);  // resting on top of it
}

}  // namespace
}  // namespace vt::test
