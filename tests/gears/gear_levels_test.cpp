// The gear fixture levels played like a player would: the real game headless (main scene, game
// controller, rope controller, 2D and 3D physics), its pointer fed by play scripts through the
// headless runner's script player, and the scene inspected as the script goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "app/play_script.h"
#include "app/pointer_feed.h"
#include "app/script_player.h"
#include "game/game_controller.h"
#include "game/level.h"
#include "game/pose.h"
#include "gears/gear.h"
#include "gears/gear_boom.h"
#include "gears/gear_moving.h"
#include "gears/move_gear.h"
#include "items/item_roll.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics2d/collider2d.h"
#include "platform/render/mesh_filter.h"
#include "platform/physics2d/joint2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "linking/rope_controller.h"
#include "support/content_copy.h"
#include "support/run_app.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kSlack = 3.0 * kFrame;

nlohmann::json Fixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(VANTREL_TEST_FIXTURES) / "levels" / (name + ".json"));
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str(), nullptr, true, true);
}

// One fixture level as level 1 of a content folder, played from a fresh install.
class PlayedLevel : public ::testing::Test {
 protected:
  void Play(const std::string& fixture, const nlohmann::json& script) {
    content = std::make_unique<vt::test::ContentCopy>(std::map<int, nlohmann::json>{{1, Fixture(fixture)}});
    AppOptions options;
    options.headless = true;
    options.level = 1;
    options.dataDir = data.path().string();
    options.contentDir = content->path();
    app = std::make_unique<GameApp>(options);
    app->SetUpHeadlessDrawing(false);
    ASSERT_TRUE(app->LoadMainScene());
    std::optional<PlayScript> parsed = ParsePlayScript(script.dump(), fixture);
    ASSERT_TRUE(parsed.has_value());
    feed = std::make_unique<PointerFeed>(app->scene());
    player = std::make_unique<ScriptPlayer>(app->scene(), *feed, std::move(*parsed));
    // The level is loaded on the first frame.
    RunUntil([&] { return level() != nullptr; }, 1.0);
    ASSERT_NE(level(), nullptr);
  }
  // Runs frames until `done` holds (tested after each) or `limit` seconds pass; the game time
  // then, or a negative number.
  double RunUntil(const std::function<bool()>& done, double limit) {
    vt::Scene& scene = app->scene();
    const double until = scene.time().time + limit;
    while (scene.time().time < until) {
      player->BeforeFrame(scene.time().time + kFrame);
      scene.Frame(kFrame);
      if (done()) return scene.time().time;
    }
    return -1.0;
  }
  void RunFor(double seconds) { RunUntil([] { return false; }, seconds); }
  double Now() const { return app->scene().time().time; }

  Level* level() const {
    GameController* c = GameController::instance.Get();
    return c != nullptr ? c->currentLevel.Get() : nullptr;
  }
  // An object by its path of names; the first name is looked up anywhere in the level, since
  // the rope moves linked points (and what hangs from them) under its ends.
  vt::GameObject& Obj(const std::string& path) const {
    if (path.empty()) return level()->gameObject();
    const size_t slash = path.find('/');
    vt::Transform* t = FindByName(level()->transform(), path.substr(0, slash));
    if (t != nullptr && slash != std::string::npos) t = t->Find(path.substr(slash + 1));
    if (t == nullptr) throw std::runtime_error("no " + path + " in the level");
    return t->gameObject();
  }
  static vt::Transform* FindByName(vt::Transform& from, const std::string& name) {
    for (vt::Transform* child : from.children()) {
      if (child->gameObject().name() == name) return child;
    }
    for (vt::Transform* child : from.children()) {
      if (vt::Transform* found = FindByName(*child, name)) return found;
    }
    return nullptr;
  }
  template <typename T> T& Get(const std::string& path) const {
    T* c = Obj(path).GetComponent<T>();
    if (c == nullptr) throw std::runtime_error("no such component on " + path);
    return *c;
  }
  bool decided() const { return level()->isWin || level()->isLose; }
  float Z(const std::string& path) const { return Obj(path).transform().eulerAngles().z; }
  // An angle difference brought into -180 .. 180 degrees.
  static float Wrapped(float d) {
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return d;
  }

  vt::test::TempDir data;
  std::unique_ptr<vt::test::ContentCopy> content;
  std::unique_ptr<GameApp> app;
  std::unique_ptr<PointerFeed> feed;
  std::unique_ptr<ScriptPlayer> player;
};

nlohmann::json Drag(std::initializer_list<std::pair<float, float>> points, double duration, double at = 0.5) {
  nlohmann::json p = nlohmann::json::array();
  for (auto [x, y] : points) p.push_back({x, y});
  return nlohmann::json::array({{{"t", at}, {"action", "drag"}, {"points", p}, {"duration", duration}}});
}

// ---- the gear puzzle ----

TEST_F(PlayedLevel, GearCarriedOntoItsPlaceSnapsMeshesAndItsMotorDrivesTheTrainToTheWin) {
  Play("Gears_Puzzle", Fixture("Gears_Puzzle")["solution"]);
  vt::HingeJoint2D& motor = Get<vt::HingeJoint2D>("Loose");
  RunFor(0.2);
  EXPECT_TRUE(Get<GearMoving>("Loose").useMotor) << "the level gave the loose gear a running motor";
  // Gears of the level arrive built from the template.
  Gear& loose = Get<Gear>("Loose");
  EXPECT_EQ(loose.Vertices().size(), 96u);
  EXPECT_EQ(loose.C_EC2D_()->points.size(), 98u);
  EXPECT_EQ(loose._Mesh(), loose.C_MF()->sharedMesh);
  // The solid gear in the corner turns against the loose one without touching it.
  auto solidZ = [&] { return Obj("Solid").transform().localEulerAngles().z; };
  const float looseStart = Z("Loose");
  const float solidStart = solidZ();
  RunFor(0.1);
  const float looseTurn = Wrapped(Z("Loose") - looseStart);
  ASSERT_LT(looseTurn, -3.0f) << "the loose gear's motor turns it clockwise";
  EXPECT_NEAR(Wrapped(solidZ() - solidStart), -looseTurn, 0.5f);
  EXPECT_TRUE(Obj("Tutorial/Hand").activeSelf()) << "the gear shows its tutorial from its first frame";
  // Carried: lifted 0.8 above the pointer, motor off.
  ASSERT_GT(RunUntil([&] { return Get<MoveGear>("").isMousePressed; }, 2.0), 0.0);
  EXPECT_FALSE(motor.useMotor);
  const float drivenBefore = Z("Driven");
  // Snapped onto the place: exactly there, the place taken, the drag over, the motor on.
  ASSERT_GT(RunUntil([&] { return !Get<MoveGear>("").gearMoving; }, 3.0), 0.0);
  const vt::Vec3 place = Obj("PlaceA").transform().position();
  EXPECT_EQ(Obj("Loose").transform().position(), place);
  ASSERT_EQ(Get<MoveGear>("").listPointHasGear.size(), 1u);
  EXPECT_EQ(Get<MoveGear>("").listPointHasGear[0].Get(), &Obj("PlaceA").transform());
  EXPECT_TRUE(motor.useMotor);
  EXPECT_FALSE(Obj("Tutorial/Hand").activeSelf()) << "putting the gear down hides the tutorial's hand";
  // Through the teeth the driven gear turns (counter-clockwise) until its arm is in the win zone.
  ASSERT_GT(RunUntil([&] { return decided(); }, 4.0), 0.0);
  EXPECT_TRUE(level()->isWin);
  EXPECT_GT(Wrapped(Z("Driven") - drivenBefore), 30.0f);
  EXPECT_NEAR(Obj("Loose").transform().position().x, place.x, 0.02f) << "held on its place by its hinge";
  EXPECT_FALSE(Get<GearBoom>("Boom").isExploded);
}

TEST_F(PlayedLevel, GearDroppedAwayFromThePlacesStaysWhereItWasDropped) {
  Play("Gears_Puzzle", Drag({{-1.6f, -2.2f}, {-2.6f, -1.0f}, {-2.6f, 0.4f}}, 1.2));
  ASSERT_GT(RunUntil([&] { return Get<MoveGear>("").isMousePressed; }, 2.0), 0.0);
  ASSERT_GT(RunUntil([&] { return !Get<MoveGear>("").isMousePressed; }, 3.0), 0.0);
  const vt::Vec3 dropped = Obj("Loose").transform().position();
  EXPECT_NEAR(dropped.x, -2.6f, 0.1f);
  EXPECT_NEAR(dropped.y, 1.2f, 0.15f);
  EXPECT_TRUE(Get<MoveGear>("").listPointHasGear.empty());
  EXPECT_FALSE(Get<MoveGear>("").gearMoving);
  // Put down, its motor runs again (the level gave it one), but it meshes with nothing.
  EXPECT_TRUE(Get<vt::HingeJoint2D>("Loose").useMotor);
  const float driven = Z("Driven");
  RunFor(2.0);
  EXPECT_NEAR(Obj("Loose").transform().position().x, dropped.x, 0.01f);
  EXPECT_NEAR(Obj("Loose").transform().position().y, dropped.y, 0.01f);
  EXPECT_NEAR(Z("Driven"), driven, 0.5f);
  EXPECT_FALSE(Get<GearBoom>("Boom").isExploded);
  EXPECT_FALSE(decided());
}

TEST_F(PlayedLevel, GearThatMustNotTurnBlowsUpOnceAndLosesTheLevel) {
  Play("Gears_Puzzle", Fixture("Gears_Puzzle")["meta"]["losingAttempts"][0]);
  ASSERT_GT(RunUntil([&] { return decided(); }, 5.0), 0.0);
  EXPECT_TRUE(level()->isLose);
  GearBoom& boom = Get<GearBoom>("Boom");
  EXPECT_TRUE(boom.isExploded);
  EXPECT_FALSE(Obj("Boom/Intact").activeSelf());
  EXPECT_TRUE(Obj("Boom/Broken").activeSelf());
  EXPECT_EQ(level()->poseLose.Get(), &Get<Pose>("Friend/Smashed"));
  EXPECT_EQ(Obj("Loose").transform().position(), Obj("PlaceB").transform().position());
  // Pointer input is ignored once the level is lost.
  RunFor(0.5);
  EXPECT_FALSE(Get<MoveGear>("").gearMoving);
}

// ---- the rolling item ----

TEST_F(PlayedLevel, RollRopeFromStaticToDynamicIsCarriedByTheGearsStopsThenWins) {
  Play("Gears_Roll", Fixture("Gears_Roll")["solution"]);
  for (const char* core : {"Gear1/Core", "Gear2/Core", "Gear3/Core"}) {
    EXPECT_FALSE(Get<vt::SphereCollider>(core).enabled()) << core << " is off until the rope check";
  }
  RopeController& rope = *level()->ropeController;
  ASSERT_GT(RunUntil([&] { return rope.isCheckedRope; }, 3.0), 0.0);
  EXPECT_TRUE(rope.isRollRope);
  EXPECT_TRUE(rope.isAnchorByFrontEnd);
  RunFor(2 * kFrame);
  for (const char* core : {"Gear1/Core", "Gear2/Core", "Gear3/Core"}) EXPECT_TRUE(Get<vt::SphereCollider>(core).enabled());
  EXPECT_TRUE(rope.frontEndInit->GetComponent<vt::Rigidbody>()->freezeRotation());
  EXPECT_TRUE(rope.backEndInit->GetComponent<vt::Rigidbody>()->freezeRotation());

  ItemRoll& roll = Get<ItemRoll>("BallPoint/Ball");
  const float ballX = Obj("BallPoint/Ball").transform().position().x;
  ASSERT_GT(RunUntil([&] { return roll.doneRoll; }, 8.0), 0.0);
  EXPECT_GT(Obj("BallPoint/Ball").transform().position().x, ballX + 4.0f) << "carried along the gears";
  EXPECT_FALSE(decided());
  for (const char* gear : {"Gear1", "Gear2", "Gear3"}) {
    EXPECT_FALSE(Get<vt::HingeJoint2D>(gear).useMotor) << gear;
    EXPECT_EQ(Get<vt::Rigidbody2D>(gear).constraints, vt::kFreezeRotation) << gear;
  }
  EXPECT_FALSE(Obj("ZoneStopRoll").activeSelf());
  ASSERT_GT(RunUntil([&] { return decided(); }, 3.0), 0.0);
  EXPECT_TRUE(level()->isWin);
  EXPECT_FALSE(Obj("BallPoint/Ball/Rolling").activeSelf());
  EXPECT_TRUE(Obj("BallPoint/Ball/Home").activeSelf());
  EXPECT_FALSE(Obj("ZoneWin").activeSelf());
}

TEST_F(PlayedLevel, RollBetweenPointsOfTheSameTypeLosesHalfASecondAfterTheCheck) {
  Play("Gears_Roll", Fixture("Gears_Roll")["meta"]["losingAttempts"][0]);
  RopeController& rope = *level()->ropeController;
  const double checkedAt = RunUntil([&] { return rope.isCheckedRope; }, 3.0);
  ASSERT_GT(checkedAt, 0.0);
  EXPECT_TRUE(rope.correctPairing) << "the pair is listed as winning; its types alone lose it";
  const double lostAt = RunUntil([&] { return decided(); }, 2.0);
  ASSERT_GT(lostAt, 0.0);
  EXPECT_TRUE(level()->isLose);
  EXPECT_GE(lostAt - checkedAt, 0.5);
  EXPECT_LE(lostAt - checkedAt, 0.5 + kSlack);
  EXPECT_EQ(level()->poseLose.Get(), &Get<Pose>("Friend/Lose"));
}

// ---- the same levels through the game's own verifier (the vantrel executable) ----

class VerifiedFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(VerifiedFixture, SolutionWinsAndEveryLosingAttemptLoses) {
  vt::test::ContentCopy content({{1, Fixture(GetParam())}});
  const vt::test::AppRun run = vt::test::RunVantrel({"verify", "--content", content.path()});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out.rfind("Level_1: solution won in ", 0), 0u) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Gears, VerifiedFixture, ::testing::Values("Gears_Puzzle", "Gears_Roll"));

}  // namespace
}  // namespace vantrel
