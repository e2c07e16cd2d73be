// Cost of gears in the 2D physics and in a whole gear level.
//   BM_GearTrainStep / BM_CircleTrainStep: one 2D physics step of six meshing level gears on
//   hinges (the first with a motor), decomposed outlines against the same bodies as plain circles
//   touching at the meshing distance (friction drives them). The ratio of the two is the price of
//   real teeth; "pieces" is how many convex shapes one gear outline becomes.
//   BM_GearLevelFrame_*: one whole frame (logic, physics, rope, routines; no drawing) of a gear
//   fixture level while its gears turn: the rolling level and the snapped gear puzzle. Goal:
//   under 1 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "app/game_app.h"
#include "app/play_script.h"
#include "app/pointer_feed.h"
#include "app/script_player.h"
#include "gears/gear.h"
#include "gears/slide_gears_together.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/joint2d.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/rigidbody2d.h"

namespace {

namespace fs = std::filesystem;

constexpr float kStep = 0.02f;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kGears = 6;
constexpr int kWarmup = 50;

// The design of the level gear prefabs (tip radius 0.9; meshing distance 1.53).
vantrel::Gear& LevelGear(vt::Scene& scene, vt::Vec3 at) {
  return vantrel::Gear::AddGear(scene, at, 12, 0.2f, 0.6f, -0.05f, 0.72f, 0.01f, 0.9f, 0.3f, 0.0f, nullptr, true);
}

void Hinge(vt::GameObject& object, bool motor) {
  auto& hinge = object.AddComponent<vt::HingeJoint2D>();
  hinge.useMotor = motor;
  hinge.motor = {.motorSpeed = -90.0f, .maxMotorTorque = 1000.0f};
}

void StepTimed(benchmark::State& state, vt::Scene& scene) {
  vt::Physics2DWorld& world = vt::Physics2DWorld::Of(scene);
  for (int i = 0; i < kWarmup; ++i) world.OnPhysicsStep(kStep);
  for (auto _ : state) {
    world.OnPhysicsStep(kStep);
    world.OnDeliverContacts();
  }
  state.counters["shapes"] = static_cast<double>(world.shapeCount());
}

void BM_GearTrainStep(benchmark::State& state) {
  vt::Scene scene;
  vantrel::Gear* previous = nullptr;
  for (int i = 0; i < kGears; ++i) {
    vantrel::Gear& g = LevelGear(scene, {-4.0f + 1.6f * static_cast<float>(i), 0.0f, 0.0f});
    g.GetComponent<vt::Rigidbody2D>()->gravityScale = 0.0f;
    if (previous != nullptr) {
      vantrel::SlideGearsTogether::SlideGears(*previous, g, 0.25f);
      g.transform().SetEulerAngles({0.0f, 0.0f, i % 2 == 1 ? 15.0f : 0.0f});
    }
    Hinge(g.gameObject(), i == 0);
    previous = &g;
  }
  scene.Frame(kFrame);
  StepTimed(state, scene);
  state.counters["pieces"] = static_cast<double>(previous->C_EC2D_()->pieces().size());
}
BENCHMARK(BM_GearTrainStep);

void BM_CircleTrainStep(benchmark::State& state) {
  vt::Scene scene;
  for (int i = 0; i < kGears; ++i) {
    vt::GameObject& object = scene.CreateObject("Wheel");
    object.transform().SetPosition({-4.0f + 1.53f * static_cast<float>(i), 0.0f, 0.0f});
    object.AddComponent<vt::Rigidbody2D>().gravityScale = 0.0f;
    object.AddComponent<vt::CircleCollider2D>().radius = 0.765f;
    Hinge(object, i == 0);
  }
  scene.Frame(kFrame);
  StepTimed(state, scene);
}
BENCHMARK(BM_CircleTrainStep);

// A content folder that is the game's own with the rolling fixture as level 1.
class FixtureContent {
 public:
  explicit FixtureContent(const std::string& fixture) {
    std::error_code ec;
    dir_ = fs::temp_directory_path() / ("vantrel_gear_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "levels", ec);
    for (const auto& entry : fs::directory_iterator(VANTREL_CONTENT_DIR)) {
      if (entry.path().filename() != "levels") fs::create_directory_symlink(entry.path(), dir_ / entry.path().filename(), ec);
    }
    fs::copy_file(fs::path(VANTREL_BENCH_FIXTURES) / "levels" / (fixture + ".json"), dir_ / "levels" / "Level_1.json",
                  fs::copy_options::overwrite_existing, ec);
  }
  ~FixtureContent() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string path() const { return dir_.string(); }

 private:
  fs::path dir_;
};

// Plays `script` on the fixture up to `from` seconds, then times one frame per iteration.
void LevelFrames(benchmark::State& state, const std::string& fixture, const char* script, double from) {
  FixtureContent content(fixture);
  fs::path data = fs::path(content.path()) / "data";
  vantrel::AppOptions options;
  options.headless = true;
  options.level = 1;
  options.contentDir = content.path();
  options.dataDir = data.string();
  vantrel::GameApp app(options);
  app.SetUpHeadlessDrawing(false);
  if (!app.LoadMainScene()) {
    state.SkipWithError("the main scene did not load");
    return;
  }
  auto parsed = vantrel::ParsePlayScript(script, "bench");
  vantrel::PointerFeed feed(app.scene());
  vantrel::ScriptPlayer player(app.scene(), feed, std::move(*parsed));
  vt::Scene& scene = app.scene();
  while (scene.time().time < from) {
    player.BeforeFrame(scene.time().time + kFrame);
    scene.Frame(kFrame);
  }
  for (auto _ : state) {
    player.BeforeFrame(scene.time().time + kFrame);
    scene.Frame(kFrame);
  }
}

// The rolling level past its rope check: three motor gears carry the ball on the rope (3 s).
void BM_GearLevelFrame_Roll(benchmark::State& state) {
  LevelFrames(state, "Gears_Roll", R"([{"t": 0.5, "action": "drag", "points": [[3.2, 2.5], [-2.2, 0.25]], "duration": 0.8}])",
              1.6);
}
BENCHMARK(BM_GearLevelFrame_Roll)->Iterations(180)->Unit(benchmark::kMicrosecond);

// The gear puzzle once the carried gear has snapped: its motor drives the meshing gear (0.5 s,
// until the arm reaches the win zone).
void BM_GearLevelFrame_Puzzle(benchmark::State& state) {
  LevelFrames(state, "Gears_Puzzle",
              R"([{"t": 0.5, "action": "drag", "points": [[-1.6, -2.2], [-2.6, -1.0], [-2.6, 1.7], [0, 1.7]], "duration": 2.0}])",
              2.3);
}
BENCHMARK(BM_GearLevelFrame_Puzzle)->Iterations(30)->Unit(benchmark::kMicrosecond);

}  // namespace
