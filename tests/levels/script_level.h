// Shared set-up of the level-script tests: the real game, headless, as `vantrel --headless --level
// N --script ...` runs it (the main scene with its managers and popups, the saved store in a temp
// folder, a fixed seed and 1/60 s frames), on a content folder that is the game's own except for
// its levels/, which holds one fixture level from tests/fixtures/levels/scripts/ as level N (their
// prefabs, in prefabs/ there, are "Prefabs/scripts/..."). The player acts only through a play
// script; bodies reach their zones in the real 2D and 3D physics. The run is stepped here frame by
// frame so a test can read the level between frames and time what happens.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "app/play_script.h"
#include "app/pointer_feed.h"
#include "app/script_player.h"
#include "game/game_controller.h"
#include "game/level.h"
#include "game/pose.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "linking/rope_controller.h"
#include "screens/lose_popup.h"
#include "screens/ui_controller.h"
#include "screens/win_popup.h"
#include "support/temp_dir.h"

namespace vantrel::levels_test {

using nlohmann::json;
namespace fs = std::filesystem;

inline constexpr float kFrame = 1.0f / 60.0f;
// Slack after a due time: a routine notices its condition on the next frame, and a wait ends on
// the first frame at or after its due time.
inline constexpr double kSlack = 3.0 * kFrame;

// tests/fixtures/levels/scripts/<name>.json, comments allowed.
inline json ReadFixture(const std::string& name) {
  const fs::path file = fs::path(VANTREL_TEST_FIXTURES) / "levels" / "scripts" / (name + ".json");
  std::ifstream in(file);
  if (!in) throw std::runtime_error("no fixture " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str(), nullptr, true, true);
}

// The node of the object named `name` in a fixture's JSON (by its own name or its prefab
// override's), for a table case to change its tag or fields before the level is written.
inline json* FindNode(json& node, const std::string& name) {
  if (node.value("name", "") == name) return &node;
  if (node.contains("overrides") && node["overrides"].value("name", "") == name) return &node;
  if (!node.contains("children")) return nullptr;
  for (json& child : node["children"]) {
    if (json* found = FindNode(child, name)) return found;
  }
  return nullptr;
}

class ScriptLevel {
 public:
  // Plays the fixture `fixture` as level `number`, after `edit` changed its JSON (a table case:
  // another tag, position or field), with the play script `script`.
  ScriptLevel(const std::string& fixture, int number, json script, uint64_t seed = 1,
              const std::function<void(json&)>& edit = {}) {
    json levelJson = ReadFixture(fixture);
    if (edit) edit(levelJson);
    for (const auto& entry : fs::directory_iterator(VANTREL_CONTENT_DIR)) {
      const fs::path name = entry.path().filename();
      if (name != "levels" && name != "prefabs") fs::create_directory_symlink(entry.path(), content_ / name);
    }
    // The game's prefabs, and the fixtures' own as "Prefabs/scripts/...".
    fs::create_directory(content_ / "prefabs");
    for (const auto& entry : fs::directory_iterator(fs::path(VANTREL_CONTENT_DIR) / "prefabs")) {
      fs::create_directory_symlink(entry.path(), content_ / "prefabs" / entry.path().filename());
    }
    fs::create_directory_symlink(fs::path(VANTREL_TEST_FIXTURES) / "levels" / "scripts" / "prefabs",
                                 content_ / "prefabs" / "scripts");
    fs::create_directory(content_ / "levels");
    std::ofstream(content_ / "levels" / ("Level_" + std::to_string(number) + ".json")) << levelJson.dump(1);

    AppOptions options;
    options.headless = true;
    options.contentDir = content_.path().string();
    options.dataDir = (data_ / "data").string();
    options.seed = seed;
    options.level = number;
    app_ = std::make_unique<GameApp>(options);
    app_->SetUpHeadlessDrawing(false);
    std::optional<PlayScript> parsed = ParsePlayScript(script.dump(), fixture + " script");
    if (!parsed) throw std::runtime_error("bad play script for " + fixture);
    loaded_ = app_->LoadMainScene() && level() != nullptr;
    feed_ = std::make_unique<PointerFeed>(app_->scene());
    player_ = std::make_unique<ScriptPlayer>(app_->scene(), *feed_, std::move(*parsed));
  }

  ~ScriptLevel() {
    player_.reset();
    feed_.reset();
    app_.reset();
  }

  // The level loaded (false when the loader refused it; `log` then says why).
  bool loaded() const { return loaded_; }

  // ---- time ----
  double Now() const { return app_->scene().time().time; }
  void Frame() {
    vt::Scene& scene = app_->scene();
    player_->BeforeFrame(scene.time().time + static_cast<double>(kFrame) * scene.time().timeScale);
    scene.Frame(kFrame);
    Observe();
  }
  void RunFor(double seconds) {
    const double until = Now() + seconds - 1e-6;
    while (Now() < until) Frame();
  }
  void RunTo(double time) { RunFor(time - Now()); }
  // Frames until `done` holds after one (at most `limit` seconds); the game time of that frame,
  // or -1 when it never held.
  double RunUntil(const std::function<bool()>& done, double limit = 10.0) {
    const double until = Now() + limit;
    while (Now() < until) {
      Frame();
      if (done()) return Now();
    }
    return -1.0;
  }

  // ---- the level ----
  Level* level() const {
    GameController* game = GameController::instance.Get();
    return game != nullptr ? game->currentLevel.Get() : nullptr;
  }
  RopeController& rope() const { return *level()->ropeController; }
  vt::GameObject& Obj(const std::string& name) const {
    vt::Transform* t = FindByName(level()->transform(), name);
    if (t == nullptr) throw std::runtime_error("no object " + name + " in the level");
    return t->gameObject();
  }
  template <typename T> T& Get(const std::string& name) const {
    T* c = Obj(name).GetComponent<T>();
    if (c == nullptr) throw std::runtime_error("no such component on " + name);
    return *c;
  }
  Pose* PoseAt(const std::string& face) const { return &Get<Pose>(face); }
  bool decided() const { return level() != nullptr && (level()->isWin || level()->isLose); }
  vt::Scene& scene() { return app_->scene(); }

  // ---- what happened, noted after every frame ----
  double wonAt = -1.0;    // game time of the frame the level was first seen won
  double lostAt = -1.0;   // … lost
  double checkedAt = -1.0;  // … the rope check had happened
  int winPopupOpened = 0;   // times the win popup came up
  int losePopupOpened = 0;
  vt::LogCapture log;

  // Lost with `pose` shown as the lose picture, and never won.
  void ExpectLost(const std::string& face) const {
    ASSERT_NE(level(), nullptr);
    EXPECT_TRUE(level()->isLose);
    EXPECT_FALSE(level()->isWin);
    Pose* pose = PoseAt(face);
    EXPECT_EQ(level()->poseLose.Get(), pose) << "lost with another picture";
    EXPECT_TRUE(pose->gameObject().activeSelf()) << "the lose picture " << face << " is not shown";
  }
  void ExpectWon() const {
    ASSERT_NE(level(), nullptr);
    EXPECT_TRUE(level()->isWin);
    EXPECT_FALSE(level()->isLose);
  }
  void ExpectUndecided() const {
    ASSERT_NE(level(), nullptr);
    EXPECT_FALSE(level()->isWin);
    EXPECT_FALSE(level()->isLose);
  }

 private:
  static vt::Transform* FindByName(vt::Transform& from, const std::string& name) {
    for (vt::Transform* child : from.children()) {
      if (child->gameObject().name() == name) return child;
    }
    for (vt::Transform* child : from.children()) {
      if (vt::Transform* found = FindByName(*child, name)) return found;
    }
    return nullptr;
  }

  void Observe() {
    const Level* l = level();
    if (l != nullptr) {
      if (l->isWin && wonAt < 0.0) wonAt = Now();
      if (l->isLose && lostAt < 0.0) lostAt = Now();
      if (checkedAt < 0.0 && l->ropeController && l->ropeController->isCheckedRope) checkedAt = Now();
    }
    const UIController* ui = UIController::instance.Get();
    if (ui == nullptr) return;
    const bool win = ui->winPopup && ui->winPopup->gameObject().activeInHierarchy();
    const bool lose = ui->losePopup && ui->losePopup->gameObject().activeInHierarchy();
    if (win && !winUp_) ++winPopupOpened;
    if (lose && !loseUp_) ++losePopupOpened;
    winUp_ = win;
    loseUp_ = lose;
  }

  vt::test::TempDir content_;
  vt::test::TempDir data_;
  std::unique_ptr<GameApp> app_;
  std::unique_ptr<PointerFeed> feed_;
  std::unique_ptr<ScriptPlayer> player_;
  bool loaded_ = false;
  bool winUp_ = false;
  bool loseUp_ = false;
};

// A play script action: a press and release at a world point (a tap), and a drag.
inline json Tap(double t, float x, float y) {
  return json::array({{{"t", t}, {"action", "press"}, {"x", x}, {"y", y}}, {{"t", t + 0.05}, {"action", "release"}}});
}
inline json Drag(double t, std::initializer_list<std::pair<float, float>> points, double duration) {
  json pts = json::array();
  for (auto [x, y] : points) pts.push_back({x, y});
  return json::array({{{"t", t}, {"action", "drag"}, {"points", pts}, {"duration", duration}}});
}
inline json Join(std::initializer_list<json> parts) {
  json all = json::array();
  for (const json& p : parts) {
    for (const json& a : p) all.push_back(a);
  }
  return all;
}

}  // namespace vantrel::levels_test
