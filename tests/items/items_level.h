// Shared set-up of the item tests: a real scene with the game's registry and the fixture
// templates (tests/fixtures/levels/Items_*.json), the game controller with a real saved-progress
// store in a temp folder, and a fixture level loaded as the current level. Everything runs on
// real 2D and 3D physics, the real rope and the real rope controller; time advances only by
// scene.Frame(1/60 s).
//
// Until a test drags the rope for real, it stands in for the rope check by setting the rope
// controller's public flags between two frames, exactly the state the items read.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/game_controller.h"
#include "app/game_types.h"
#include "game/level.h"
#include "game/pose.h"
#include "platform/content/template_library.h"
#include "platform/content/template_system.h"
#include "platform/content/type_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine_types.h"
#include "platform/input/input.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/rope/rope.h"
#include "platform/store/key_value_store.h"
#include "platform/store/prefs.h"
#include "linking/rope_controller.h"
#include "support/temp_dir.h"

namespace vantrel::items_test {

inline constexpr float kFrame = 1.0f / 60.0f;
// Slack allowed after a due time: the waiting routine notices its flag a frame late, and a wait
// ends on the first frame at or after its due time.
inline constexpr double kSlack = 3.0 * kFrame;

using RopeFlag = bool RopeController::*;

class ItemsLevel : public ::testing::Test {
 protected:
  ItemsLevel()
      : store(vt::KeyValueStore::Open(dir / "store.db")),
        prefs(store.get()),
        library((vt::RegisterEngineTypes(registry), RegisterGameTypes(registry), VANTREL_TEST_FIXTURES), registry) {
    scene.GetOrAddSystem<vt::TemplateSystem>().Attach(&library);
    vt::RenderSystem::Of(scene).SetScreenSize(720, 1280);
    vt::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
    cameraObject.AddComponent<vt::Camera>().orthographicSize = 8.0f;
    controller = &scene.CreateObject("GameController").AddComponent<GameController>();
  }

  ~ItemsLevel() override {
    // The library must not be reached once the scene starts tearing down.
    scene.GetOrAddSystem<vt::TemplateSystem>().Attach(nullptr);
  }

  // Instantiates Levels/<name> as the current level and runs its first frame.
  Level& Load(const std::string& name) {
    root = scene.GetOrAddSystem<vt::TemplateSystem>().Instantiate("Levels/" + name);
    if (root == nullptr) throw std::runtime_error("fixture " + name + " did not load (see the log line above)");
    level = root->GetComponent<Level>();
    if (level == nullptr) throw std::runtime_error("fixture " + name + " has no Level");
    controller->currentLevel = level;
    controller->currentState = GameController::State::Play;
    Frames(1);
    return *level;
  }

  // ---- looking things up in the level ----
  // An object by its path of names; the first name is looked up anywhere in the level, since
  // the rope moves linked points (and what hangs from them) under its ends.
  vt::GameObject& Obj(const std::string& path) const {
    const size_t slash = path.find('/');
    vt::Transform* t = FindByName(root->transform(), path.substr(0, slash));
    if (t != nullptr && slash != std::string::npos) t = t->Find(path.substr(slash + 1));
    if (t == nullptr) throw std::runtime_error("no object " + path + " in the fixture");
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
  Pose* PoseAt(const std::string& name) const { return &Get<Pose>("Poses/" + name); }
  RopeController& rope() const { return *level->ropeController; }
  vt::GameObject& front() const { return *rope().frontEndInit; }
  vt::GameObject& back() const { return *rope().backEndInit; }
  vt::Rope& ropeInit() const { return *rope().ropeInit; }

  // ---- time ----
  double Now() const { return scene.time().time; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kFrame);
  }
  void Seconds(double s) {
    const double until = Now() + s - 1e-6;
    while (Now() < until) scene.Frame(kFrame);
  }
  // Runs frames until `done` holds (tested after each frame) or `limit` seconds pass; returns
  // the game time of that frame, or a negative number when it never held.
  double RunUntil(const std::function<bool()>& done, double limit = 5.0) {
    const double until = Now() + limit;
    while (Now() < until) {
      scene.Frame(kFrame);
      if (done()) return Now();
    }
    return -1.0;
  }
  // Seconds after the rope check at which `done` first holds (negative: never within `limit`).
  double AfterCheck(const std::function<bool()>& done, double limit = 5.0) {
    const double at = RunUntil(done, limit);
    return at < 0.0 ? at : at - checkTime;
  }

  // ---- the rope check, by its flags ----
  // Sets the flags the rope controller leaves behind when it checks a pair, between two frames.
  void Check(std::initializer_list<RopeFlag> flags) {
    RopeController& r = rope();
    for (RopeFlag f : flags) r.*f = true;
    r.isCheckedRope = true;
    checkTime = Now();
  }
  // The two linked points the rope joined, as the controller records them during a drag.
  void Link(const std::string& start, const std::string& end) {
    RopeController& r = rope();
    r.startLinkedPoint = &Get<LinkedPoint>(start);
    r.endLinkedPoint = &Get<LinkedPoint>(end);
    r.tempPair = Pair(r.startLinkedPoint.Get(), r.endLinkedPoint.Get());
  }
  // What the controller does with the linked points of a pull or hang pair: both go under the
  // rope ends (world positions kept).
  void PutUnder(const std::string& pointPath, vt::GameObject& end) {
    Obj(pointPath).transform().SetParent(&end.transform(), true);
  }

  // ---- the real rope ----
  // Switches the rope on between its ends, as a press on a linked point does, and lets it
  // settle (the controller saves its pieces every frame until the check).
  void ShowRope() {
    ropeInit().gameObject().SetActive(true);
    Frames(3);
  }
  // Moves the back end to `to` in a straight line over `frames` frames (a drag), then lets a
  // physics step pass so the rope has wrapped what it crossed.
  void DragBackTo(vt::Vec2 to, int frames = 30) {
    const vt::Vec2 from = back().transform().position().xy();
    for (int i = 1; i <= frames; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(frames);
      back().transform().SetPosition({vt::Vec2::Lerp(from, to, t), 0.0f});
      scene.Frame(kFrame);
    }
    Frames(3);
  }

  // ---- the player's drag ----
  vt::Vec2 ScreenOf(vt::Vec2 world) const {
    const vt::Vec3 s = vt::Camera::Main(scene)->WorldToScreenPoint({world, 0.0f});
    return {s.x, s.y};
  }
  // Presses the pointer at the first point, drags it through the others (`framesPerLeg` frames
  // per leg), releases it at the last and lets the back end's 0.1 s snap finish.
  void Drag(std::initializer_list<vt::Vec2> points, int framesPerLeg = 20) {
    vt::Input& input = scene.GetOrAddSystem<vt::Input>();
    const vt::Vec2* prev = points.begin();
    input.PushPointer(ScreenOf(*prev), true);
    scene.Frame(kFrame);
    for (const vt::Vec2* p = points.begin() + 1; p != points.end(); prev = p++) {
      for (int i = 1; i <= framesPerLeg; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(framesPerLeg);
        input.PushPointer(ScreenOf(vt::Vec2::Lerp(*prev, *p, t)), true);
        scene.Frame(kFrame);
        if (rope().endLinkedPoint) break;  // the back end snaps onto the point from here
      }
      if (rope().endLinkedPoint) break;
    }
    input.PushPointer(ScreenOf(*prev), false);
    // The snap takes 0.1 s; the check happens when it ends.
    const double at = RunUntil([&] { return rope().isCheckedRope; }, 0.5);
    checkTime = at > 0.0 ? at : Now();
  }

  // ---- outcome ----
  bool decided() const { return level->isWin || level->isLose; }
  // Lost with `pose` stored and shown.
  void ExpectLost(Pose* pose) const {
    EXPECT_TRUE(level->isLose);
    EXPECT_FALSE(level->isWin);
    EXPECT_EQ(level->poseLose.Get(), pose);
    if (pose != nullptr) {
      EXPECT_TRUE(pose->gameObject().activeSelf()) << "the lose picture is not shown";
    }
    EXPECT_EQ(controller->currentState, GameController::State::Losing);
  }
  void ExpectWon() const {
    EXPECT_TRUE(level->isWin);
    EXPECT_FALSE(level->isLose);
    EXPECT_TRUE(PoseAt("Win")->gameObject().activeSelf());
    EXPECT_EQ(controller->currentState, GameController::State::Winning);
  }
  void ExpectUndecided() const {
    EXPECT_FALSE(level->isWin);
    EXPECT_FALSE(level->isLose);
  }
  // Drops the fixture's spoiler bodies (a later win and a later loss, through real zones) and
  // checks that the first outcome and its stored picture stand. Levels without a spoiler skip
  // the drop but still run on, so the scenario's own later contacts come in.
  void ExpectOutcomeStands() {
    const bool won = level->isWin;
    const bool lost = level->isLose;
    Pose* pose = level->poseLose.Get();
    if (vt::Transform* spoiler = root->transform().Find("Spoiler")) {
      for (const char* name : {"Winner", "Loser"}) {
        spoiler->Find(name)->gameObject().GetComponent<vt::Rigidbody2D>()->bodyType = vt::RigidbodyType2D::Dynamic;
      }
    }
    Seconds(1.5);
    EXPECT_EQ(level->isWin, won);
    EXPECT_EQ(level->isLose, lost);
    EXPECT_EQ(level->poseLose.Get(), pose);
    if (lost && pose != nullptr) {
      EXPECT_TRUE(pose->gameObject().activeSelf());
    }
    if (won) {
      EXPECT_FALSE(PoseAt("LevelLose")->gameObject().activeSelf());
    }
  }

  vt::test::TempDir dir;
  std::unique_ptr<vt::KeyValueStore> store;
  vt::ScopedPrefs prefs;
  vt::TypeRegistry registry;
  vt::TemplateLibrary library;
  vt::Scene scene;
  GameController* controller = nullptr;
  vt::GameObject* root = nullptr;
  Level* level = nullptr;
  double checkTime = 0.0;
};

}  // namespace vantrel::items_test
