/*
 * Turns a level template's JSON solution into a list of world points and copies it into guide
 * lines that have none. FillGuidesFromSolution drives the work: SolutionDrag picks one gesture and
 * reads its points through ReadPoint, with names looked up in the instantiated level, then SetLine
 * and Place write the result. The hint line gets the gesture's own points, while tutorial lines
 * get the resampled path because their hand spends a fixed time per point. A line that already has
 * points is left alone, and so are its markers.
 */
#include "hints/solution_guides.h"

#include <cmath>

#include "game/level.h"
#include "hints/hint_tap.h"
#include "hints/tutorial.h"
#include "platform/content/template_data.h"
#include "platform/content/template_lookup.h"
#include "platform/core/game_object.h"
#include "platform/render/line_renderer.h"

namespace vantrel {

namespace {

using nlohmann::json;

// Takes a name for the lookup, [x, y], {"x", "y"}, or {"at": ...} around one of these, unwrapped
// by recursion. Numeric x and y win over "at". With an empty lookup no name resolves.
std::optional<vt::Vec2> ReadPoint(const json& j, const PointLookup& resolve) {
  if (j.is_string()) return resolve ? resolve(j.get<std::string>()) : std::nullopt;
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    return vt::Vec2{j[0].get<float>(), j[1].get<float>()};
  }
  if (j.is_object() && j.contains("x") && j.contains("y") && j["x"].is_number() && j["y"].is_number()) {
    return vt::Vec2{j["x"].get<float>(), j["y"].get<float>()};
  }
  if (j.is_object() && j.contains("at")) return ReadPoint(j["at"], resolve);
  return std::nullopt;
}

// Puts a line's points in the line's own space.
void SetLine(vt::LineRenderer& line, const std::vector<vt::Vec2>& world) {
  std::vector<vt::Vec3> points;
  for (vt::Vec2 p : world) {
    vt::Vec3 w{p.x, p.y, 0.0f};
    // A line in local space needs its transform already in place, since the conversion uses it as
    // it stands now.
    points.push_back(line.useWorldSpace ? w : line.transform().InverseTransformPoint(w));
  }
  line.SetPositions(std::move(points));
}

void Place(vt::GameObject* object, vt::Vec2 at) {
  if (object == nullptr) return;
  vt::Vec3 p = object->transform().position();
  // The object keeps its own z, so only its place in the plane changes.
  object->transform().SetPosition({at.x, at.y, p.z});
}

}  // namespace

std::vector<vt::Vec2> SolutionDrag(const json& actions, const PointLookup& resolve) {
  std::vector<vt::Vec2> path;
  const json* list = &actions;
  if (actions.is_object() && actions.contains("actions")) list = &actions["actions"];
  if (!list->is_array()) return path;
  bool pressed = false;
  for (const json& a : *list) {
    if (!a.is_object()) continue;
    const std::string kind = a.value("action", "");
    // A step without "space" counts as world; steps in another space are skipped, even in the
    // middle of a gesture.
    if (a.value("space", "world") != "world") continue;
    // A drag counts only while no press is open, and a single unreadable point voids it.
    if (kind == "drag" && !pressed && a.contains("points") && a["points"].is_array()) {
      for (const json& p : a["points"]) {
        std::optional<vt::Vec2> v = ReadPoint(p, resolve);
        if (!v) return {};
        path.push_back(*v);
      }
      return path;
    }
    if (kind == "press" || (pressed && (kind == "move" || kind == "release"))) {
      std::optional<vt::Vec2> v = ReadPoint(a, resolve);
      if (v) path.push_back(*v);
      else if (kind != "release") return {};
      pressed = true;
      if (kind == "release") return path.size() >= 2 ? path : std::vector<vt::Vec2>{};
    }
  }
  // Reached also when a press was never released; the points gathered so far are dropped.
  return {};
}

std::vector<vt::Vec2> Resample(const std::vector<vt::Vec2>& path, float spacing) {
  std::vector<vt::Vec2> out;
  // Written as a negation so that a NaN spacing also returns the path unchanged.
  if (path.empty() || !(spacing > 0.0f)) return path;
  out.push_back(path.front());
  for (size_t i = 1; i < path.size(); ++i) {
    float len = vt::Vec2::Distance(path[i - 1], path[i]);
    // Rounding up keeps steps within the spacing, and the 1e-4 absorbs float noise: a length of 1
    // at 0.25 that divides to 4.00001 still gives 4 steps, not 5. A repeated point has length 0
    // and gets one step, so it is kept.
    int steps = std::max(1, static_cast<int>(std::ceil(len / spacing - 1e-4f)));
    // Starts at 1 because the piece's first point is already in the output.
    for (int s = 1; s <= steps; ++s) {
      out.push_back(vt::Vec2::Lerp(path[i - 1], path[i], static_cast<float>(s) / static_cast<float>(steps)));
    }
  }
  return out;
}

void FillGuidesFromSolution(vt::GameObject& root, const vt::Template& tmpl) {
  auto solution = tmpl.data.find("solution");
  if (solution == tmpl.data.end()) return;
  PointLookup resolve = [&](const std::string& ref) -> std::optional<vt::Vec2> {
    vt::GameObject* object = vt::FindTemplateObject(tmpl, root, ref);
    if (object == nullptr) return std::nullopt;
    return object->transform().position().xy();
  };
  std::vector<vt::Vec2> drag = SolutionDrag(*solution, resolve);
  if (drag.size() < 2) return;

  Level* level = root.GetComponent<Level>();
  if (vt::GameObject* hint = level != nullptr ? level->hint.Get() : nullptr) {
    // The hint prefab's parts: Line, and the Start and End markers with the Hand.
    vt::Transform* lineT = hint->transform().Find("Line");
    vt::LineRenderer* line = lineT != nullptr ? lineT->gameObject().GetComponent<vt::LineRenderer>() : nullptr;
    if (line != nullptr && line->positionCount() == 0) {
      SetLine(*line, drag);
      for (const char* name : {"Start", "Hand"}) {
        if (vt::Transform* t = hint->transform().Find(name)) Place(&t->gameObject(), drag.front());
      }
      if (vt::Transform* t = hint->transform().Find("End")) Place(&t->gameObject(), drag.back());
    }
  }
  for (Tutorial* tutorial : root.GetComponentsInChildren<Tutorial>(true)) {
    vt::LineRenderer* line = tutorial->line.Get();
    if (line == nullptr || line->positionCount() != 0) continue;
    // A straight drag 2 units long becomes 8 steps, so 9 points.
    SetLine(*line, Resample(drag, kTutorialPointSpacing));
    if (vt::Transform* start = tutorial->startPoint.Get()) Place(&start->gameObject(), drag.front());
  }
}

}  // namespace vantrel
