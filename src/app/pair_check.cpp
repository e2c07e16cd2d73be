#include "app/pair_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/frame_loop.h"
#include "app/play_script.h"
#include "app/pointer_feed.h"
#include "app/script_player.h"
#include "game/game_controller.h"
#include "game/level.h"
#include "platform/core/game_object.h"
#include "platform/physics3d/collider.h"
#include "platform/rope/rope.h"
#include "linking/linked_point.h"
#include "linking/rope_controller.h"

namespace vantrel {

namespace {

// Where drags start: after the level has settled, as the levels' own solutions do.
constexpr double kDragStart = 1.0;
// Drag speed, world units per second, and the shortest drag, seconds.
constexpr float kDragSpeed = 4.0f;
constexpr double kShortestDrag = 0.5;
// How far outside an object's bounding circle a route passes, world units.
constexpr float kClearance = 0.45f;
// Routes stay inside the 9:16 view (9 x 16 world units) with this margin.
constexpr float kViewHalfWidth = 4.5f - 0.2f;
constexpr float kViewHalfHeight = 8.0f - 0.2f;

std::string Point(vt::Vec2 p) {
  char text[48];
  std::snprintf(text, sizeof text, "[%.2f, %.2f]", static_cast<double>(p.x), static_cast<double>(p.y));
  return text;
}

// The object's path below the level's root ("Peg/Box").
std::string PathIn(const vt::GameObject& object, const vt::GameObject& root) {
  std::string path = object.name();
  for (const vt::Transform* t = object.transform().parent(); t != nullptr && &t->gameObject() != &root; t = t->parent()) {
    path = t->gameObject().name() + "/" + path;
  }
  return path;
}

float Length(const std::vector<vt::Vec2>& points) {
  float total = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) total += vt::Vec2::Distance(points[i - 1], points[i]);
  return total;
}

// The time every tried rope starts when the level has gear drops and its solution has no rope drag
// of its own: this long after the last drop ends, seconds.
constexpr double kSettleAfterDrops = 1.0;

// A number field of an action, or `fallback` when it is missing or not a number (the script
// parser refuses such an action on its own, with a line naming it).
double Number(const nlohmann::json& action, const char* key, double fallback) {
  auto it = action.find(key);
  return it != action.end() && it->is_number() ? it->get<double>() : fallback;
}

// Plays `actions` on the fresh install `game` has just started, up to game time `until`; false
// with `problem` set when the level is decided (or vanishes) before then.
bool PlayUntil(ReplayGame& game, const nlohmann::json& actions, double until, const std::string& label,
               std::string& problem) {
  std::optional<PlayScript> script = ParsePlayScript(actions.dump(), label);
  if (!script) {
    problem = "the solution's gear drops are not a valid play script (see the line above)";
    return false;
  }
  vt::Scene& scene = game.app().scene();
  PointerFeed feed(scene);
  ScriptPlayer player(scene, feed, std::move(*script));
  player.SetPointResolver(game.PointResolver());
  FrameLoop loop(scene, player);
  GameController* controller = GameController::instance.Get();
  vt::Ref<Level> played = controller != nullptr ? controller->currentLevel : vt::Ref<Level>();
  while (loop.NextFrameTime() <= until + 1e-9) {
    loop.Step();
    Level* current = played.Get();
    if (current == nullptr || current->isWin || current->isLose) {
      char at[32];
      std::snprintf(at, sizeof at, "%.2f", loop.time());
      problem = std::string("the solution's gear drops ") +
                (current == nullptr ? "make the level vanish" : current->isWin ? "win the level" : "lose the level") +
                " before its rope (at " + at + " s)";
      return false;
    }
  }
  return true;
}

}  // namespace

GearDrops SolutionGearDrops(const nlohmann::json& solution) {
  GearDrops drops;
  drops.actions = nlohmann::json::array();
  if (!solution.is_array()) return drops;
  std::optional<double> firstRope;
  double lastDropEnd = 0.0;
  for (const nlohmann::json& a : solution) {
    if (!a.is_object() || !a.contains("action") || a["action"] != "drag" || !a.contains("t") || !a["t"].is_number()) {
      continue;
    }
    const bool rope = !a.contains("rope") || !a["rope"].is_boolean() || a["rope"].get<bool>();
    if (rope) {
      if (!firstRope) firstRope = a["t"].get<double>();
      continue;
    }
    drops.actions.push_back(a);
    lastDropEnd = std::max(lastDropEnd, Number(a, "t", 0.0) + Number(a, "duration", 0.5));
  }
  if (drops.actions.empty()) return drops;
  // The rope goes down when the solution's does, and never before the gears are put down.
  drops.ropeStart = std::max(firstRope.value_or(lastDropEnd + kSettleAfterDrops), lastDropEnd);
  return drops;
}

std::string PairRoute::Describe() const {
  std::string text = from + " -> " + to;
  if (!around.empty()) text += " round " + around + (side > 0 ? " on the left" : " on the right");
  text += ":";
  for (vt::Vec2 p : points) text += " " + Point(p);
  return text;
}

std::string PairReport::Line() const {
  std::string line = LevelName(level) + " pairs: ";
  if (!problem.empty()) return line + problem;
  line += std::to_string(won + lost + open + broken) + " attempts, " + std::to_string(won) + " won, " +
          std::to_string(lost) + " lost, " + std::to_string(open) + " still open";
  if (broken > 0) line += ", " + std::to_string(broken) + " broken";
  for (const std::string& u : unintended) line += "; unintended win: " + u;
  return line;
}

std::vector<PairRoute> PairRoutes(ReplayGame& game) {
  std::vector<PairRoute> routes;
  Level* level = game.level();
  if (level == nullptr) return routes;
  vt::GameObject& root = level->gameObject();
  struct Point {
    std::string name;
    vt::Vec2 at;
  };
  std::vector<Point> points;
  for (LinkedPoint* p : root.GetComponentsInChildren<LinkedPoint>()) {
    points.push_back({p->gameObject().name(), p->transform().position().xy()});
  }
  // What the rope wraps: the solid 3D colliders on the layers it wraps.
  uint32_t mask = 0xffffffffu;
  if (RopeController* controller = level->ropeController.Get(); controller != nullptr && controller->ropeInit) {
    mask = controller->ropeInit->EffectiveWrapMask();
  }
  struct Wrap {
    std::string path;
    vt::Vec2 centre;
    float radius;
  };
  std::vector<Wrap> wraps;
  for (vt::Collider* c : root.GetComponentsInChildren<vt::Collider>()) {
    if (c->isTrigger || !c->isInWorld() || (mask & (1u << c->gameObject().layer())) == 0) continue;
    std::vector<vt::Vec2> outline = c->WorldOutlineXY();
    if (outline.empty()) continue;
    vt::Vec2 lo = outline.front();
    vt::Vec2 hi = outline.front();
    for (vt::Vec2 p : outline) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    vt::Vec2 centre = (lo + hi) * 0.5f;
    wraps.push_back({PathIn(c->gameObject(), root), centre, vt::Vec2::Distance(centre, hi)});
  }
  for (const Point& a : points) {
    for (const Point& b : points) {
      if (&a == &b) continue;
      routes.push_back({a.name, b.name, "", 0, {a.at, b.at}});
      vt::Vec2 d = b.at - a.at;
      float len = vt::Vec2::Distance(a.at, b.at);
      if (len <= 1e-4f) continue;
      vt::Vec2 normal{-d.y / len, d.x / len};  // left of a -> b
      for (const Wrap& w : wraps) {
        for (int side : {1, -1}) {
          vt::Vec2 via = w.centre + normal * (static_cast<float>(side) * (w.radius + kClearance));
          via = {std::clamp(via.x, -kViewHalfWidth, kViewHalfWidth), std::clamp(via.y, -kViewHalfHeight, kViewHalfHeight)};
          routes.push_back({a.name, b.name, w.path, side, {a.at, via, b.at}});
        }
      }
    }
  }
  return routes;
}

PairReport CheckPairs(ReplayGame& game, int level, const std::string& contentDir) {
  PairReport report;
  report.level = level;
  const double playedBefore = game.playedSeconds();
  if (!std::filesystem::exists(std::filesystem::path(contentDir) / "levels" / (LevelName(level) + ".json"))) {
    report.problem = "no level file";
    return report;
  }
  std::string problem;
  if (!game.Start(level, false, problem)) {
    report.problem = problem;
    return report;
  }
  // In a gear puzzle the rope comes after the gears: every pair is tried on the level as the
  // solution's gear drops leave it, and the routes are laid out where things are by then.
  GearDrops drops;
  if (std::shared_ptr<const vt::Template> tmpl = game.levelTemplate(level)) {
    if (auto s = tmpl->data.find("solution"); s != tmpl->data.end()) drops = SolutionGearDrops(*s);
  }
  const double dragStart = drops.actions.empty() ? kDragStart : drops.ropeStart;
  if (!drops.actions.empty() &&
      !PlayUntil(game, drops.actions, drops.ropeStart, LevelName(level) + " gear drops", report.problem)) {
    return report;
  }
  std::vector<PairRoute> routes = PairRoutes(game);
  if (routes.empty()) {
    report.problem = "the level has fewer than two linked points";
    return report;
  }
  for (const PairRoute& route : routes) {
    nlohmann::json points = nlohmann::json::array();
    for (vt::Vec2 p : route.points) points.push_back({p.x, p.y});
    double duration = std::max(kShortestDrag, static_cast<double>(Length(route.points) / kDragSpeed));
    nlohmann::json actions = drops.actions;
    actions.push_back({{"t", dragStart}, {"action", "drag"}, {"points", points}, {"duration", duration}});
    AttemptResult r = game.Replay(level, actions, LevelName(level) + " pair " + route.from + "-" + route.to, ReplayShots{});
    switch (r.outcome) {
      case AttemptResult::Outcome::Won:
        ++report.won;
        if (!r.linkedWinningPair) {
          report.unintended.push_back((r.linked.empty() ? std::string("won without a link") : r.linked) + " by " +
                                      route.Describe());
        }
        break;
      case AttemptResult::Outcome::Lost: ++report.lost; break;
      case AttemptResult::Outcome::Undecided: ++report.open; break;
      case AttemptResult::Outcome::Broken: ++report.broken; break;
    }
  }
  report.playSeconds = game.playedSeconds() - playedBefore;
  return report;
}

}  // namespace vantrel
