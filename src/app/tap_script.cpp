/*
 * Rewrites a play script so that rope drags and press/move/release sequences become separate short
 * taps. Actions are sorted by time and walked once, with the last tap's time and point and the
 * state of an open sequence carried from one to the next. The results are appended to a new list
 * and the input is left unchanged.
 */
#include "app/tap_script.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantrel {

namespace {

using nlohmann::json;

struct Tap {
  double time;
  json point;      // [x, y]
  json space;      // the action's "space", or null
};

double Length(const json& a, const json& b) {
  const double dx = b[0].get<double>() - a[0].get<double>();
  const double dy = b[1].get<double>() - a[1].get<double>();
  return std::sqrt(dx * dx + dy * dy);
}

bool IsPoint(const json& p) { return p.is_array() && p.size() >= 2 && p[0].is_number() && p[1].is_number(); }

json PointOf(const json& action) { return json::array({action["x"], action["y"]}); }

bool HasPoint(const json& action) {
  return action.contains("x") && action.contains("y") && action["x"].is_number() && action["y"].is_number();
}

void AddTap(json& out, const Tap& tap) {
  json press = {{"t", tap.time}, {"action", "press"}, {"x", tap.point[0]}, {"y", tap.point[1]}};
  json release = {{"t", tap.time + kTapHoldSeconds}, {"action", "release"}};
  // The key is left out when the source action had none, rather than written as null.
  if (!tap.space.is_null()) press["space"] = tap.space;
  out.push_back(press);
  out.push_back(release);
}

}  // namespace

json TapScriptFromActions(const json& script) {
  if (!script.is_array()) return script;
  // Actions in time order (stable), as the player plays them.
  std::vector<json> actions(script.begin(), script.end());
  std::stable_sort(actions.begin(), actions.end(), [](const json& a, const json& b) {
    return a.value("t", 0.0) < b.value("t", 0.0);
  });

  json out = json::array();
  double lastTap = -1.0;
  json lastPoint;            // the last tapped point of a press / move sequence
  bool down = false;         // a press / move sequence is under way
  auto tap = [&](double t, const json& point, const json& space) {
    // A tap too close to the one before is pushed back: after a tap at 1.00, one asked for at 1.02
    // goes to 1.05. The spacing is longer than the hold, so each release comes before the next
    // press.
    t = std::max(t, lastTap + kTapSpacingSeconds);
    AddTap(out, Tap{t, point, space});
    lastTap = t;
    lastPoint = point;
  };
  for (const json& a : actions) {
    const std::string kind = a.is_object() ? a.value("action", "") : "";
    const double t = a.is_object() ? a.value("t", 0.0) : 0.0;
    const json space = a.is_object() && a.contains("space") ? a["space"] : json();
    if (kind == "drag" && a.value("rope", true) && a.contains("points") && a["points"].is_array() &&
        std::all_of(a["points"].begin(), a["points"].end(), IsPoint) && a["points"].size() >= 2) {
      const json& points = a["points"];
      const double duration = a.value("duration", 0.0);
      double total = 0.0;
      for (size_t i = 1; i < points.size(); ++i) total += Length(points[i - 1], points[i]);
      double along = 0.0;
      for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0) along += Length(points[i - 1], points[i]);
        // A drag at 2 lasting 1 s through (0,0), (3,0), (3,4) taps at 2, about 2.43 (3/7 of the
        // way) and 3. With no length every share is 0, and only the minimum spacing separates the
        // taps.
        const double share = total > 0.0 ? along / total : 0.0;
        tap(t + duration * share, points[i], space);
      }
      lastPoint = json();
    } else if ((kind == "press" || (kind == "move" && down)) && HasPoint(a)) {
      down = true;
      tap(t, PointOf(a), space);
    } else if (kind == "release" && down) {
      down = false;
      // A release away from the last point ends the rope there: one more tap.
      if (HasPoint(a) && PointOf(a) != lastPoint) tap(t, PointOf(a), space);
      lastPoint = json();
    } else {
      // Reached also by a move or release outside a sequence and by a press without numeric
      // coordinates, which are copied as they are.
      out.push_back(a);
    }
  }
  return out;
}

}  // namespace vantrel
