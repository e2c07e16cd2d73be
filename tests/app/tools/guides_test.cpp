// A level that leaves its hint and tutorial lines empty gets them from its solution: the hint
// line is the solution's drag with the markers on its ends, the tutorial path the same drag cut
// into short steps; a level's own line is kept.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "game/game_controller.h"
#include "game/level.h"
#include "hints/solution_guides.h"
#include "hints/tutorial.h"
#include "platform/core/game_object.h"
#include "platform/render/line_renderer.h"
#include "support/content_copy.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

// Runs the app headless on a content copy whose level 4 is the given JSON. A constructor cannot
// use ASSERT, so the load result goes into ok, which a test must check before it calls level(),
// Line() or At(). The app is declared after both directories and is therefore destroyed before
// them.
struct Loaded {
  explicit Loaded(const json& level4) : content({{4, level4}}) {
    vantrel::AppOptions options;
    options.headless = true;
    options.level = 4;
    options.contentDir = content.path();
    options.dataDir = data.path().string();
    app = std::make_unique<vantrel::GameApp>(options);
    app->SetUpHeadlessDrawing(false);
    ok = app->LoadMainScene();
  }
  vantrel::Level& level() { return *vantrel::GameController::instance->currentLevel.Get(); }
  // The path is relative to the level's own transform and must name an object that has a
  // LineRenderer, as neither lookup is checked for null. The points come back as a copy.
  std::vector<vt::Vec3> Line(const char* path) {
    return level().transform().Find(path)->gameObject().GetComponent<vt::LineRenderer>()->positions;
  }
  vt::Vec3 At(const char* path) { return level().transform().Find(path)->position(); }

  vt::test::ContentCopy content;
  vt::test::TempDir data;
  std::unique_ptr<vantrel::GameApp> app;
  bool ok = false;
};

void ExpectNear(vt::Vec3 p, float x, float y) {
  EXPECT_NEAR(p.x, x, 1e-4f);
  EXPECT_NEAR(p.y, y, 1e-4f);
}

TEST(Guides, EmptyHintAndTutorialLinesFollowTheSolutionWithIdsResolved) {
  // Level 4's solution: "#hookA" (-1.8, 1.6), (-0.7, 3.8), (0.7, 3.8), "#hookB" (1.8, 1.6).
  Loaded game(vt::test::ReadShippedLevel(4));
  ASSERT_TRUE(game.ok);
  std::vector<vt::Vec3> hint = game.Line("Hint/Line");
  ASSERT_EQ(hint.size(), 4u);
  ExpectNear(hint[0], -1.8f, 1.6f);
  ExpectNear(hint[2], 0.7f, 3.8f);
  ExpectNear(hint[3], 1.8f, 1.6f);
  ExpectNear(game.At("Hint/Start"), -1.8f, 1.6f);
  ExpectNear(game.At("Hint/Hand"), -1.8f, 1.6f);
  ExpectNear(game.At("Hint/End"), 1.8f, 1.6f);

  std::vector<vt::Vec3> path = game.Line("Tutorial/Line");
  // The drag is about 2.46 + 1.4 + 2.46 = 6.32 units long, so more than 20 points means steps of
  // about 0.32 at most on average; the solution's four points alone would fail here.
  ASSERT_GT(path.size(), 20u);
  ExpectNear(path.front(), -1.8f, 1.6f);
  ExpectNear(path.back(), 1.8f, 1.6f);
  for (size_t i = 1; i < path.size(); ++i) {
    // The small allowance absorbs float rounding in steps cut to exactly the full spacing.
    EXPECT_LE((path[i] - path[i - 1]).xy().Length(), vantrel::kTutorialPointSpacing + 1e-4f) << i;
  }
  ExpectNear(game.At("Tutorial/Start"), -1.8f, 1.6f);
}

TEST(Guides, ALevelsOwnHintLineIsKept) {
  json level = vt::test::ReadShippedLevel(4);
  // The loop takes references so that the edit lands in the level itself. The three points written
  // here differ in number from the solution's four, and (0, 4.2) is not one of them, so a
  // regenerated line cannot pass for the kept one.
  for (json& child : level["children"]) {
    if (child.value("id", "") == "hint") {
      child["overrides"] = json::parse(R"({"children": {"Line": {"components": {"LineRenderer":
          {"positions": [[-1.8, 1.6], [0, 4.2], [1.8, 1.6]]}}}}})");
    }
  }
  Loaded game(level);
  ASSERT_TRUE(game.ok);
  std::vector<vt::Vec3> hint = game.Line("Hint/Line");
  ASSERT_EQ(hint.size(), 3u);
  ExpectNear(hint[1], 0.0f, 4.2f);
}

TEST(Guides, SolutionDragReadsDragsAndPressMoveRelease) {
  // The return type is spelled out because a bare nullopt would not deduce to an optional point.
  auto none = [](const std::string&) -> std::optional<vt::Vec2> { return std::nullopt; };
  auto drag = vantrel::SolutionDrag(
      json::parse(R"([{"t": 0.5, "action": "click", "path": "X"}, {"t": 1, "action": "press", "x": 1, "y": 2},
                      {"t": 1.2, "action": "move", "x": 2, "y": 2}, {"t": 1.5, "action": "release"}])"),
      none);
  // The click is skipped and the release has no position, which leaves the press at (1, 2) and the
  // move to (2, 2).
  ASSERT_EQ(drag.size(), 2u);
  EXPECT_FLOAT_EQ(drag[1].x, 2.0f);
  // An id that does not resolve gives no path rather than a wrong one.
  EXPECT_TRUE(vantrel::SolutionDrag(json::parse(R"([{"t": 1, "action": "drag", "points": ["#nope", [1, 1]]}])"), none).empty());
}

}  // namespace
