/*
 * Checks levels for layout and data faults by starting each one in the replay game, letting it run
 * a few frames and then measuring the live scene. LintLevel returns its findings as text lines; it
 * stops early only when there is no running level to measure, and otherwise goes on through the
 * remaining checks. RunLint picks the level numbers, takes one shared ReplayGame through them,
 * prints the lines and turns their total into the exit code. Sizes and positions are compared as
 * world-space boxes, with the in-game bar and hint button converted into the same space.
 */
#include "app/level_lint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/frame_loop.h"
#include "app/level_verifier.h"
#include "app/pointer_feed.h"
#include "game/level.h"
#include "hints/solution_guides.h"
#include "hints/tutorial.h"
#include "items/tags.h"
#include "platform/content/template_data.h"
#include "platform/content/template_lookup.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/rect_transform.h"
#include "linking/linked_point.h"
#include "linking/rope_controller.h"
#include "screens/game_play.h"
#include "screens/ui_controller.h"

namespace vantrel {

namespace {

namespace fs = std::filesystem;

// How far a piece may stray past an edge, and how close a guide must start to the solution's
// first point, world units.
constexpr float kTolerance = 0.05f;
// Frames the level is given to lay itself out before it is looked at (no input is fed).
constexpr int kSettleFrames = 3;

// Axis-aligned bounds. The comparisons are strict, so boxes that merely share an edge do not
// overlap: x from 0 to 1 beside x from 1 to 2 is no overlap.
struct Box {
  vt::Vec2 lo, hi;
  bool Overlaps(const Box& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
  float width() const { return hi.x - lo.x; }
};

// Takes the first point as the starting box, so `points` must not be empty; callers whose outline
// may be empty test it first.
Box Around(const std::vector<vt::Vec2>& points) {
  Box b{points.front(), points.front()};
  for (vt::Vec2 p : points) {
    b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y)};
    b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y)};
  }
  return b;
}

// The world box of a 2D collider's shape (boxes turned with their object).
std::optional<Box> BoxOf(const vt::Collider2D& c) {
  const vt::Transform& t = c.transform();
  std::vector<vt::Vec2> corners;
  if (const auto* circle = dynamic_cast<const vt::CircleCollider2D*>(&c)) {
    vt::Vec3 s = t.lossyScale();
    // The larger absolute axis scale applies, so a mirrored object keeps a positive radius: radius
    // 0.5 at scale (2, -3) gives 1.5.
    float r = circle->radius * std::max(std::fabs(s.x), std::fabs(s.y));
    vt::Vec2 centre = t.TransformPoint({c.offset.x, c.offset.y, 0.0f}).xy();
    return Box{centre - vt::Vec2{r, r}, centre + vt::Vec2{r, r}};
  }
  if (const auto* box = dynamic_cast<const vt::BoxCollider2D*>(&c)) {
    vt::Vec2 h = box->size * 0.5f;
    // Corners are transformed one by one before being boxed, so a turned collider gets bounds that
    // contain it: a unit square at 45 degrees measures about 1.41 across.
    for (vt::Vec2 k : {vt::Vec2{-1, -1}, vt::Vec2{-1, 1}, vt::Vec2{1, 1}, vt::Vec2{1, -1}}) {
      corners.push_back(t.TransformPoint({c.offset.x + h.x * k.x, c.offset.y + h.y * k.y, 0.0f}).xy());
    }
    return Around(corners);
  }
  // Other shapes have no box here, and the callers leave such colliders out of their checks.
  return std::nullopt;
}

// Gives the world box of a UI element so that it can be compared with level pieces. A missing or
// inactive element yields nothing and therefore covers nothing.
std::optional<Box> ScreenRect(const vt::GameObject* object, const vt::Camera& camera) {
  if (object == nullptr || !object->activeInHierarchy()) return std::nullopt;
  const auto* rect = object->GetComponent<vt::RectTransform>();
  if (rect == nullptr) return std::nullopt;
  std::vector<vt::Vec2> corners;
  for (vt::Vec3 c : rect->WorldCorners()) corners.push_back(camera.ScreenToWorldPoint(c).xy());
  return Around(corners);
}

// Climbs the parents and stops below the root, so an End under Rope in the level reads "Rope/End";
// the root itself is given by its own name.
std::string PathIn(const vt::GameObject& object, const vt::GameObject& root) {
  if (&object == &root) return object.name();
  std::string path = object.name();
  for (const vt::Transform* t = object.transform().parent(); t != nullptr && &t->gameObject() != &root; t = t->parent()) {
    path = t->gameObject().name() + "/" + path;
  }
  return path;
}

bool IsZoneTag(const std::string& tag) { return tag == "BoxWin" || tag == "BoxLose" || tag == "BoxLose2"; }

}  // namespace

std::vector<std::string> LintLevel(ReplayGame& game, int level) {
  std::vector<std::string> faults;
  const std::string file = (fs::path(game.settings().contentDir) / "levels" / (LevelName(level) + ".json")).string();
  // An empty object name marks a fault of the file as a whole and drops the object part of the
  // line.
  auto fault = [&](const std::string& object, const std::string& what) {
    faults.push_back(file + ": " + (object.empty() ? std::string() : "object \"" + object + "\": ") + what);
  };
  if (!fs::exists(file)) {
    fault("", "no level file");
    return faults;
  }
  std::string problem;
  if (!game.Start(level, false, problem)) {
    // A null template tells a file that failed to load from a level that failed to start; in the
    // second case the text Start left in `problem` is reported.
    fault("", game.levelTemplate(level) == nullptr ? "the template does not load (see the line above)" : problem);
    return faults;
  }
  // Held as a shared owner because `data` and `attempts` below refer into the template's JSON.
  std::shared_ptr<const vt::Template> tmpl = game.levelTemplate(level);
  vt::Scene& scene = game.app().scene();
  {
    // The block destroys the loop, the idle player and the feed, in that order, before the scene
    // is measured.
    PointerFeed feed(scene);
    ScriptPlayer idle(scene, feed, PlayScript{});
    FrameLoop loop(scene, idle);
    for (int i = 0; i < kSettleFrames; ++i) loop.Step();
  }
  // Fetched only after the settling frames, since the level may no longer exist once the scene has
  // run.
  Level* lvl = game.level();
  if (lvl == nullptr) {
    fault("", "the level vanished while it settled");
    return faults;
  }
  vt::GameObject& root = lvl->gameObject();
  RopeController* rope = lvl->ropeController.Get();

  // Winning pairs name two linked points of the level.
  if (rope == nullptr) {
    fault(root.name(), "the Level has no ropeController");
  } else {
    for (size_t i = 0; i < rope->listPairWin.size(); ++i) {
      const Pair& p = rope->listPairWin[i];
      for (const auto* ref : {&p.linkedPoint1, &p.linkedPoint2}) {
        if (!*ref) {
          fault(PathIn(rope->gameObject(), root), "listPairWin[" + std::to_string(i) + "]." +
                                                      (ref == &p.linkedPoint1 ? "linkedPoint1" : "linkedPoint2") +
                                                      " names no linked point");
        }
      }
    }
    if (rope->listPairWin.empty()) fault(PathIn(rope->gameObject(), root), "listPairWin is empty: nothing wins the level");
  }

  // The solution, the hint and the tutorial start at the same point.
  const nlohmann::json& data = tmpl->data;
  // World-space points of the solution's drag. If it stays empty, that is reported once here and
  // the start comparisons below pass without a fault of their own.
  std::vector<vt::Vec2> drag;
  if (auto s = data.find("solution"); s != data.end()) {
    drag = SolutionDrag(*s, [&](const std::string& ref) -> std::optional<vt::Vec2> {
      vt::GameObject* o = vt::FindTemplateObject(*tmpl, root, ref);
      if (o == nullptr) return std::nullopt;
      return o->transform().position().xy();
    });
    if (drag.empty()) fault("", "the solution has no drag whose points all resolve");
  } else {
    fault("", "no \"solution\"");
  }
  auto startsAtSolution = [&](const vt::GameObject& object, vt::Vec2 start, const std::string& what) {
    if (drag.empty() || vt::Vec2::Distance(start, drag.front()) <= kTolerance) return;
    char text[160];
    std::snprintf(text, sizeof text, "%s starts at (%.2f, %.2f), the solution at (%.2f, %.2f)", what.c_str(),
                  static_cast<double>(start.x), static_cast<double>(start.y), static_cast<double>(drag.front().x),
                  static_cast<double>(drag.front().y));
    fault(PathIn(object, root), text);
  };
  // Reads the first position without a test, so callers check positionCount first. Positions kept
  // in local space are moved to world space to match `drag`.
  auto lineStart = [](const vt::LineRenderer& line) {
    vt::Vec3 p = line.positions.front();
    return (line.useWorldSpace ? p : line.transform().TransformPoint(p)).xy();
  };
  if (vt::GameObject* hint = lvl->hint.Get()) {
    if (vt::Transform* t = hint->transform().Find("Line")) {
      if (auto* line = t->gameObject().GetComponent<vt::LineRenderer>(); line != nullptr && line->positionCount() > 0) {
        startsAtSolution(t->gameObject(), lineStart(*line), "the hint line");
      }
    }
    if (vt::Transform* t = hint->transform().Find("Start")) {
      startsAtSolution(t->gameObject(), t->position().xy(), "the hint's start marker");
    }
  }
  for (Tutorial* tutorial : root.GetComponentsInChildren<Tutorial>(true)) {
    if (vt::LineRenderer* line = tutorial->line.Get(); line != nullptr && line->positionCount() > 0) {
      startsAtSolution(line->gameObject(), lineStart(*line), "the tutorial line");
    }
    if (vt::Transform* start = tutorial->startPoint.Get()) {
      startsAtSolution(start->gameObject(), start->position().xy(), "the tutorial's start point");
    }
  }

  // Pieces stay in the 9:16 view, clear of the in-game bar and the hint button.
  vt::Camera* camera = vt::Camera::Main(scene);
  std::vector<std::pair<std::string, Box>> covers;
  if (camera != nullptr) {
    if (UIController* ui = UIController::instance.Get()) {
      if (GamePlay* bar = ui->gamePlay.Get()) {
        if (vt::Transform* t = bar->transform().Find("Bar")) {
          if (auto b = ScreenRect(&t->gameObject(), *camera)) covers.emplace_back("the in-game bar", *b);
        }
      }
      if (auto b = ScreenRect(ui->hintObj.Get(), *camera)) covers.emplace_back("the hint button", *b);
    }
  }
  // With a half height of 8 the view is 9 wide and 16 high, x from -4.5 to 4.5, centred on the
  // world origin whatever the camera's position.
  const float halfH = camera != nullptr ? camera->orthographicSize : 8.0f;
  const Box view{{-halfH * 9.0f / 16.0f, -halfH}, {halfH * 9.0f / 16.0f, halfH}};
  // The rope's two initial ends are exempt from the 3D piece and falling-body checks. A null entry
  // matches no object's address.
  std::vector<const vt::GameObject*> ropeEnds;
  if (rope != nullptr) ropeEnds = {rope->frontEndInit.Get(), rope->backEndInit.Get()};
  struct Piece {
    const vt::GameObject* object;
    Box box;
  };
  std::vector<Piece> pieces;
  for (vt::Collider2D* c : root.GetComponentsInChildren<vt::Collider2D>()) {
    if (auto b = BoxOf(*c)) pieces.push_back({&c->gameObject(), *b});
  }
  for (vt::Collider* c : root.GetComponentsInChildren<vt::Collider>()) {
    if (std::find(ropeEnds.begin(), ropeEnds.end(), &c->gameObject()) != ropeEnds.end()) continue;
    std::vector<vt::Vec2> outline = c->WorldOutlineXY();
    if (!outline.empty()) pieces.push_back({&c->gameObject(), Around(outline)});
  }
  for (const Piece& p : pieces) {
    const Box& b = p.box;
    // Scenery as wide as the view (a pool, a floor) runs past its sides and under its corners
    // by design.
    if (b.width() >= view.width() * 0.8f) continue;
    // Only pieces narrower than 80% of the view, 7.2 of 9 units, get here. At that width the
    // tolerance lets a right edge at 4.54 pass and reports one at 4.56. A piece reported here
    // skips the cover test.
    if (b.lo.x < view.lo.x - kTolerance || b.hi.x > view.hi.x + kTolerance || b.lo.y < view.lo.y - kTolerance ||
        b.hi.y > view.hi.y + kTolerance) {
      fault(PathIn(*p.object, root), "reaches outside the 9:16 view");
      continue;
    }
    // No tolerance applies to covers, and one piece can be reported under both of them.
    for (const auto& [name, cover] : covers) {
      if (b.Overlaps(cover)) fault(PathIn(*p.object, root), "lies under " + name);
    }
  }

  // Every falling 3D body has a 3D zone below it to land in.
  std::vector<Box> zones3d;
  for (vt::Collider* c : root.GetComponentsInChildren<vt::Collider>()) {
    // A zone must be a trigger and carry a zone tag; a solid collider with the tag is not counted.
    if (c->isTrigger && IsZoneTag(c->gameObject().tag())) {
      std::vector<vt::Vec2> outline = c->WorldOutlineXY();
      if (!outline.empty()) zones3d.push_back(Around(outline));
    }
  }
  for (vt::Rigidbody* body : root.GetComponentsInChildren<vt::Rigidbody>(true)) {
    if (std::find(ropeEnds.begin(), ropeEnds.end(), &body->gameObject()) != ropeEnds.end()) continue;
    // Only a kinematic body without gravity is taken as staying put; a kinematic one with gravity
    // on is still checked.
    if (body->isKinematic && !body->useGravity) continue;
    vt::Vec2 at = body->transform().position().xy();
    // The body's position, not its extent, must lie within the zone's x range and no lower than
    // its bottom edge, so a body already inside counts. With a zone from x -1 to 1 and its bottom
    // at -6, a body at (0.5, 3) is caught and one at (1.2, 3) is not.
    bool caught = std::any_of(zones3d.begin(), zones3d.end(),
                              [&](const Box& z) { return at.x >= z.lo.x && at.x <= z.hi.x && z.lo.y <= at.y; });
    if (!caught) fault(PathIn(body->gameObject(), root), "a 3D body that no 3D zone (BoxWin, BoxLose, BoxLose2) below it can catch");
  }

  // Linked points far enough apart for a finger to tell them apart.
  std::vector<std::pair<const LinkedPoint*, Box>> points;
  for (LinkedPoint* p : root.GetComponentsInChildren<LinkedPoint>()) {
    if (auto* c = p->gameObject().GetComponent<vt::Collider2D>()) {
      if (auto b = BoxOf(*c)) points.emplace_back(p, *b);
    }
  }
  for (size_t i = 0; i < points.size(); ++i) {
    for (size_t j = i + 1; j < points.size(); ++j) {
      const Box& a = points[i].second;
      const Box& b = points[j].second;
      vt::Vec2 ca = (a.lo + a.hi) * 0.5f;
      vt::Vec2 cb = (b.lo + b.hi) * 0.5f;
      // Half the summed widths, less the tolerance, is the least distance allowed between centres:
      // two points 1 unit wide must be at least 0.95 apart. Heights play no part.
      if (vt::Vec2::Distance(ca, cb) < (a.width() + b.width()) * 0.5f - kTolerance) {
        fault(PathIn(points[i].first->gameObject(), root), "overlaps the linked point \"" +
                                                               PathIn(points[j].first->gameObject(), root) + "\"");
      }
    }
  }

  // A level says how it is lost.
  const nlohmann::json* attempts = nullptr;
  if (auto meta = data.find("meta"); meta != data.end() && meta->is_object()) {
    if (auto it = meta->find("losingAttempts"); it != meta->end()) attempts = &*it;
  }
  if (attempts == nullptr || !attempts->is_array() || attempts->empty()) fault("", "no \"meta.losingAttempts\"");
  return faults;
}

// The exit code is 0 for no faults, 1 for at least one and 2 when there are no level files to
// check.
int RunLint(const LintOptions& options) {
  vt::Log::SetEcho(options.log ? vt::Log::Echo::Verbose : vt::Log::Echo::Console);
  // The final 0 keeps a driver the caller has already set. The variable has to be in place before
  // the ReplayGame below is built and can start audio.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::vector<int> levels = LevelsToCheck(options.contentDir, options.first, options.last, options.rangeGiven);
  if (levels.empty()) {
    std::fprintf(stderr, "vantrel lint: no level files in %s/levels\n", options.contentDir.c_str());
    return 2;
  }
  ReplaySettings settings;
  settings.contentDir = options.contentDir;
  ReplayGame game(settings);
  size_t count = 0;
  for (int level : levels) {
    for (const std::string& line : LintLevel(game, level)) {
      std::printf("%s\n", line.c_str());
      ++count;
    }
  }
  std::printf("linted %zu level%s: %zu fault%s\n", levels.size(), levels.size() == 1 ? "" : "s", count,
              count == 1 ? "" : "s");
  std::fflush(stdout);
  return count == 0 ? 0 : 1;
}

}  // namespace vantrel
