// 3D trigger contacts: enter and exit for dynamic bodies, for bodies moved by their transform,
// delivery to the collider's object and its body's object, and the pairs that never report.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/physics3d_world.h"
#include "platform/physics3d/rigidbody.h"

namespace vt {
namespace {

// Steps small scenes at sixty frames a second and compares the trigger callbacks with a journal of
// text lines. Recorders on the objects append to one journal per test, in the order the calls
// arrive, and the tests count exact lines in it. Most scenes place a box zone at the origin and
// bring a sphere into it, by gravity or by setting its transform. Contacts are looked for only
// after frames have run, since moving a transform alone is not expected to report anything.
constexpr float kFrame = 1.0f / 60.0f;

// Writes "<object>:enter:<other object>" and "...:exit:..." into a shared journal.
class ContactRecorder : public Component {
 public:
  explicit ContactRecorder(std::vector<std::string>* journal) : journal_(journal) {}
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }

 private:
  // The listener comes first and the other collider's own object last, as in "zone:enter:ball".
  // For a collider on a child this names the child, not the object with the body.
  void Note(const char* what, Collider& other) {
    journal_->push_back(gameObject().name() + ":" + what + ":" + other.gameObject().name());
  }
  // Not owned. The tests declare the journal before the scene, so it is destroyed after the
  // recorders that point to it.
  std::vector<std::string>* journal_;
};

// Matches whole lines, so a callback delivered twice shows as 2 instead of passing as found.
int Count(const std::vector<std::string>& j, const std::string& line) {
  return static_cast<int>(std::count(j.begin(), j.end(), line));
}

// The box reaches 1 unit from its centre on each axis. The zone gets no rigidbody here; a test
// that needs one adds it.
GameObject& MakeZone(Scene& scene, std::vector<std::string>* journal) {
  GameObject& zone = scene.CreateObject("zone");
  auto& box = zone.AddComponent<BoxCollider>();
  box.size = {2, 2, 2};
  box.isTrigger = true;
  zone.AddComponent<ContactRecorder>(journal);
  return zone;
}

TEST(TriggerTest, DynamicBodyFallingThroughAZoneEntersThenExits) {
  std::vector<std::string> journal;
  Scene scene;
  MakeZone(scene, &journal);
  GameObject& ball = scene.CreateObject("ball");
  // The lowest point of the ball starts at 3 - 0.25 = 2.75, clear of the zone's top at 1, so the
  // enter has to come from the fall.
  ball.transform().SetPosition({0, 3, 0});
  ball.AddComponent<SphereCollider>().radius = 0.25f;
  ball.AddComponent<Rigidbody>();
  ball.AddComponent<ContactRecorder>(&journal);
  // Two simulated seconds, enough for the ball to drop in at the top and leave at the bottom.
  for (int i = 0; i < 120; ++i) scene.Frame(kFrame);
  EXPECT_EQ(Count(journal, "zone:enter:ball"), 1);
  EXPECT_EQ(Count(journal, "ball:enter:zone"), 1);
  EXPECT_EQ(Count(journal, "zone:exit:ball"), 1);
  EXPECT_EQ(Count(journal, "ball:exit:zone"), 1);
  // With the four counts above, a total of 4 rules out any other line. It also guards the read of
  // the first entry.
  ASSERT_EQ(journal.size(), 4u);
  EXPECT_NE(journal[0].find("enter"), std::string::npos);
}

struct MoverCase {
  const char* label;
  bool withBody;  // the moved collider carries a kinematic body
  bool zoneBody;  // the zone carries a kinematic body
  bool reported;
};

// Named by its label in test output.
void PrintTo(const MoverCase& c, std::ostream* os) { *os << c.label; }

class MovedByTransformTest : public ::testing::TestWithParam<MoverCase> {};

// A collider moved into the zone by code (no dynamic body anywhere).
TEST_P(MovedByTransformTest, ReportsWhenEitherSideHasABody) {
  std::vector<std::string> journal;
  Scene scene;
  GameObject& zone = MakeZone(scene, &journal);
  if (GetParam().zoneBody) zone.AddComponent<Rigidbody>().isKinematic = true;
  GameObject& mover = scene.CreateObject("mover");
  mover.transform().SetPosition({5, 0, 0});
  mover.AddComponent<SphereCollider>();
  if (GetParam().withBody) mover.AddComponent<Rigidbody>().isKinematic = true;
  // At x = 5 the sphere is well outside the zone, which ends at x = 1. These frames show that a
  // separated pair stays quiet before the move.
  scene.Frame(kFrame);
  scene.Frame(kFrame);
  EXPECT_TRUE(journal.empty());
  mover.transform().SetPosition({0.5f, 0, 0});
  // Several frames inside must still give a single enter: staying in contact does not repeat it.
  for (int i = 0; i < 3; ++i) scene.Frame(kFrame);
  EXPECT_EQ(Count(journal, "zone:enter:mover"), GetParam().reported ? 1 : 0);
  mover.transform().SetPosition({5, 0, 0});
  for (int i = 0; i < 3; ++i) scene.Frame(kFrame);
  EXPECT_EQ(Count(journal, "zone:exit:mover"), GetParam().reported ? 1 : 0);
}

// One kinematic body on either side is enough, and two do no harm; only two bare colliders go
// unreported.
INSTANTIATE_TEST_SUITE_P(Pairs, MovedByTransformTest,
                         ::testing::Values(MoverCase{"kinematicMover", true, false, true},
                                           MoverCase{"kinematicZone", false, true, true},
                                           MoverCase{"bothKinematic", true, true, true},
                                           MoverCase{"noBodies", false, false, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(TriggerTest, ContactReachesTheBodysObjectWhenTheColliderIsOnAChild) {
  std::vector<std::string> journal;
  Scene scene;
  MakeZone(scene, &journal);
  GameObject& end = scene.CreateObject("end");
  end.transform().SetPosition({5, 0, 0});
  end.AddComponent<Rigidbody>().isKinematic = true;
  end.AddComponent<ContactRecorder>(&journal);
  // The tip has a collider but no body of its own. As a child it is carried along when the parent
  // moves, and its contacts count for the parent's body.
  GameObject& tip = scene.CreateObject("tip", &end.transform());
  tip.AddComponent<SphereCollider>().radius = 0.2f;
  tip.AddComponent<ContactRecorder>(&journal);
  scene.Frame(kFrame);
  end.transform().SetPosition({0, 0, 0});
  scene.Frame(kFrame);
  scene.Frame(kFrame);
  EXPECT_EQ(Count(journal, "tip:enter:zone"), 1);
  EXPECT_EQ(Count(journal, "end:enter:zone"), 1);
  // The zone is told about the collider's object, the tip, even though the body's object also
  // receives the contact.
  EXPECT_EQ(Count(journal, "zone:enter:tip"), 1);
}

TEST(TriggerTest, DisabledColliderLeavesSilentlyAndInactiveObjectsHearNothing) {
  std::vector<std::string> journal;
  Scene scene;
  GameObject& zone = MakeZone(scene, &journal);
  GameObject& ball = scene.CreateObject("ball");
  ball.AddComponent<SphereCollider>();
  ball.AddComponent<Rigidbody>().isKinematic = true;
  scene.Frame(kFrame);
  scene.Frame(kFrame);
  // The contact must exist before the collider is disabled, or the missing exit below would prove
  // nothing.
  ASSERT_EQ(Count(journal, "zone:enter:ball"), 1);
  ball.GetComponent<SphereCollider>()->SetEnabled(false);
  for (int i = 0; i < 3; ++i) scene.Frame(kFrame);
  EXPECT_EQ(Count(journal, "zone:exit:ball"), 0);
  // Back on: a fresh enter. The zone's recorder is disabled, so only the ball could hear it.
  zone.GetComponent<ContactRecorder>()->SetEnabled(false);
  ball.GetComponent<SphereCollider>()->SetEnabled(true);
  for (int i = 0; i < 3; ++i) scene.Frame(kFrame);
  // The 1 is the line from the first contact. Had the disabled recorder been called again, the
  // count would be 2.
  EXPECT_EQ(Count(journal, "zone:enter:ball"), 1);
}

TEST(TriggerTest, BecomingATriggerLetsABodyFallThroughAndReports) {
  std::vector<std::string> journal;
  Scene scene;
  GameObject& floor = scene.CreateObject("floor");
  floor.AddComponent<BoxCollider>().size = {10, 0.5f, 10};
  floor.AddComponent<ContactRecorder>(&journal);
  GameObject& ball = scene.CreateObject("ball");
  ball.transform().SetPosition({0, 1, 0});
  ball.AddComponent<SphereCollider>().radius = 0.25f;
  ball.AddComponent<Rigidbody>();
  for (int i = 0; i < 60; ++i) scene.Frame(kFrame);
  // The floor's top is at 0.5 / 2 = 0.25 and the ball's radius is 0.25, so its centre comes to
  // rest at 0.5.
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f) << "rests on the solid floor";
  // Changed on a live collider with the ball resting on it; the world has to pick this up in the
  // frames that follow.
  floor.GetComponent<BoxCollider>()->isTrigger = true;
  for (int i = 0; i < 60; ++i) scene.Frame(kFrame);
  // The floor's underside is at -0.25, so below -1 the ball has gone right through.
  EXPECT_LT(ball.transform().position().y, -1.0f);
  EXPECT_EQ(Count(journal, "floor:enter:ball"), 1);
}

}  // namespace
}  // namespace vt
