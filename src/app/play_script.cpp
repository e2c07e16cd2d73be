/*
 * Turns the JSON text of a play script into typed actions sorted by time, or refuses the whole
 * script after logging why. LoadPlayScript reads the file and hands its text to ParsePlayScript,
 * which checks size and shape and passes each entry to ParseAction. ParseAction reads the entry's
 * fields through an ActionReader, whose failures come back as false and end up as nullopt. No
 * state is kept between calls, and "#id" points leave here as text, still to be resolved.
 */
#include "app/play_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/net/web_url.h"

namespace vantrel {

namespace {

using nlohmann::json;

// Largest coordinate of a point, world units or pixels; beyond it a float loses the point.
constexpr double kMaxScriptCoordinate = 1e6;

bool ReadCoordinate(const json& j, float& out) {
  if (!j.is_number()) return false;
  // The value is checked as a double, before narrowing, so 1e300 is refused here instead of
  // overflowing the float. Exactly 1e6 passes; floats near it are 0.0625 apart.
  const double v = j.get<double>();
  if (!std::isfinite(v) || std::fabs(v) > kMaxScriptCoordinate) return false;
  out = static_cast<float>(v);
  return true;
}

// A point of a drag: [x, y], {"x", "y"}, or "#id", a linked point of the level by its id (its
// position when the action starts); `ref` gets the id's text or stays empty.
bool ReadDragPoint(const json& j, vt::Vec2& out, std::string& ref);

// An array must have exactly two entries, but an object may carry other keys, which lets
// ParseAction pass a whole action here. On false, `out` may already hold a new x.
bool ReadPoint(const json& j, vt::Vec2& out) {
  if (j.is_array() && j.size() == 2) return ReadCoordinate(j[0], out.x) && ReadCoordinate(j[1], out.y);
  if (j.is_object() && j.contains("x") && j.contains("y")) return ReadCoordinate(j["x"], out.x) && ReadCoordinate(j["y"], out.y);
  return false;
}

bool ReadDragPoint(const json& j, vt::Vec2& out, std::string& ref) {
  ref.clear();
  if (j.is_string()) {
    std::string text = j.get<std::string>();
    // A lone "#" is refused, since an id needs at least one character after it. The "#" stays in
    // `ref`.
    if (text.size() < 2 || text[0] != '#') return false;
    ref = text;
    // Only a placeholder: a caller must look at `ref` before it trusts the point.
    out = {};
    return true;
  }
  return ReadPoint(j, out);
}

// Reads the fields of one action by type, so that a field of the wrong type is refused with a
// line naming it instead of throwing out of the parser.
class ActionReader {
 public:
  // Keeps a reference to the action, so the JSON must outlive the reader.
  ActionReader(const json& a, std::string where) : a_(a), where_(std::move(where)) {}

  // A string field; absent gives `fallback`.
  bool String(const char* key, std::string fallback, std::string& out) {
    auto it = a_.find(key);
    if (it == a_.end()) {
      out = std::move(fallback);
      return true;
    }
    if (!it->is_string()) return Fail(std::string("\"") + key + "\" must be a string");
    out = it->get<std::string>();
    return true;
  }

  // A number of seconds within (0 or above `low`) ... kMaxRunSeconds; absent gives `fallback`.
  bool Seconds(const char* key, double fallback, bool positive, double& out) {
    auto it = a_.find(key);
    if (it == a_.end()) {
      out = fallback;
      return true;
    }
    // A field that is not a number becomes NaN, so the one range test below refuses it with the
    // same message.
    const double v = it->is_number() ? it->get<double>() : std::nan("");
    if (!std::isfinite(v) || v < 0.0 || (positive && v == 0.0) || v > kMaxRunSeconds) {
      char max[32];
      std::snprintf(max, sizeof max, "%.0f", kMaxRunSeconds);
      return Fail(std::string("\"") + key + "\" must be a number of seconds " + (positive ? "> 0" : ">= 0") +
                  " and at most " + max);
    }
    out = v;
    return true;
  }

  bool Bool(const char* key, bool fallback, bool& out) {
    auto it = a_.find(key);
    if (it == a_.end()) {
      out = fallback;
      return true;
    }
    if (!it->is_boolean()) return Fail(std::string("\"") + key + "\" must be true or false");
    out = it->get<bool>();
    return true;
  }

  // Returns false every time, so a caller can log and give up in one statement.
  bool Fail(const std::string& what) {
    vt::Log::Error(where_ + ": " + what);
    return false;
  }

 private:
  const json& a_;
  std::string where_;
};

bool ParseAction(const json& a, const std::string& where, ScriptAction& act) {
  if (!a.is_object()) {
    vt::Log::Error(where + ": expected an object");
    return false;
  }
  ActionReader r(a, where);
  // Tested apart because Seconds would quietly turn a missing "t" into its fallback, 0.
  if (!a.contains("t")) return r.Fail("\"t\" must be a game time in seconds (>= 0)");
  std::string kind;
  std::string space;
  if (!r.Seconds("t", 0.0, false, act.time) || !r.String("action", "", kind) || !r.String("space", "world", space)) {
    return false;
  }
  if (space != "world" && space != "screen") return r.Fail("\"space\" must be \"world\" or \"screen\"");
  act.screenSpace = space == "screen";
  // "x" and "y" sit in the action itself, so the action is read as the point. One without the
  // other fails in the next check.
  act.hasPoint = (a.contains("x") || a.contains("y")) && ReadPoint(a, act.point);
  if ((a.contains("x") || a.contains("y")) && !act.hasPoint) {
    return r.Fail("\"x\" and \"y\" must both be numbers within +-1e6");
  }
  // Explicit coordinates win: with "x" and "y" present, "at" is not read.
  if (!act.hasPoint && a.contains("at")) {
    // ReadDragPoint also accepts [x, y]; asking for a non-empty ref narrows "at" to the "#id"
    // form.
    act.hasPoint = ReadDragPoint(a["at"], act.point, act.pointRef) && !act.pointRef.empty();
    if (!act.hasPoint) return r.Fail("\"at\" must be \"#id\" of a linked point");
  }
  if (kind == "press" || kind == "move") {
    act.kind = kind == "press" ? ScriptAction::Kind::Press : ScriptAction::Kind::Move;
    if (!act.hasPoint) return r.Fail(kind + " needs numbers \"x\" and \"y\" (or \"at\": \"#id\")");
  } else if (kind == "release") {
    act.kind = ScriptAction::Kind::Release;
  } else if (kind == "drag") {
    act.kind = ScriptAction::Kind::Drag;
    if (!a.contains("points") || !a["points"].is_array() || a["points"].size() < 2) {
      return r.Fail("drag needs \"points\" with at least two [x, y] points");
    }
    // Both lists grow together, so entry i of one belongs to entry i of the other. For ["#hookA",
    // [0.5, 3.2]] the points are (0, 0) and (0.5, 3.2), the refs "#hookA" and empty.
    for (const json& p : a["points"]) {
      vt::Vec2 v;
      std::string ref;
      if (!ReadDragPoint(p, v, ref)) return r.Fail("drag point is not [x, y] (numbers within +-1e6) or \"#id\"");
      act.points.push_back(v);
      act.pointRefs.push_back(ref);
    }
    if (!r.Seconds("duration", 0.5, true, act.duration)) return false;
  } else if (kind == "click") {
    act.kind = ScriptAction::Kind::Click;
    if (!r.String("path", "", act.path)) return false;
    if (act.path.empty()) return r.Fail("click needs the UI object \"path\"");
  } else if (kind == "key") {
    act.kind = ScriptAction::Kind::Key;
    if (!r.String("key", "", act.key)) return false;
    if (act.key.empty()) return r.Fail("key needs a \"key\" name");
  } else if (kind == "wait") {
    act.kind = ScriptAction::Kind::Wait;
    if (!r.String("path", "", act.path)) return false;
    if (act.path.empty()) return r.Fail("wait needs the \"path\" of the object to wait for");
    // The timeout shares `duration` with drags. It must be above 0, and is 10 seconds when left
    // out.
    if (!r.Seconds("timeout", 10.0, true, act.duration) || !r.Bool("realTime", false, act.realTime)) return false;
  } else if (kind == "screenshot") {
    act.kind = ScriptAction::Kind::Screenshot;
    if (!r.String("file", "", act.file)) return false;
    if (act.file.empty()) return r.Fail("screenshot needs a \"file\"");
  } else {
    // A missing "action" ends here too, as an empty name.
    return r.Fail("unknown action \"" + vt::PrintableForLog(kind) +
                  "\" (press, move, release, drag, click, key, wait, screenshot)");
  }
  return true;
}

}  // namespace

std::optional<PlayScript> ParsePlayScript(const std::string& text, const std::string& sourceName) {
  if (text.size() > kMaxScriptBytes) {
    vt::Log::Error("script " + sourceName + ": larger than " + std::to_string(kMaxScriptBytes) + " bytes");
    return std::nullopt;
  }
  // The last argument turns exceptions off: bad JSON gives a discarded value, tested next.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    vt::Log::Error("script " + sourceName + ": not valid JSON");
    return std::nullopt;
  }
  // Points into `root` instead of copying the list, so `root` has to stay alive until the loop is
  // done.
  const json* list = &root;
  if (root.is_object() && root.contains("actions")) list = &root["actions"];
  if (!list->is_array()) {
    vt::Log::Error("script " + sourceName + ": expected a list of actions");
    return std::nullopt;
  }
  if (list->size() > kMaxScriptActions) {
    vt::Log::Error("script " + sourceName + ": " + std::to_string(list->size()) + " actions, more than the " +
                   std::to_string(kMaxScriptActions) + " a script may hold");
    return std::nullopt;
  }
  PlayScript script;
  script.actions.reserve(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    ScriptAction act;
    // The index counts from 0 in the order of the file, since sorting comes later. One bad action
    // refuses the whole script.
    if (!ParseAction((*list)[i], "script " + sourceName + ": action " + std::to_string(i), act)) return std::nullopt;
    script.actions.push_back(std::move(act));
  }
  // Equal times keep their file order: actions at 2.0, 1.0 and 2.0 play as second, first, third. A
  // press and a release at the same time therefore stay in the order written.
  std::stable_sort(script.actions.begin(), script.actions.end(),
                   [](const ScriptAction& x, const ScriptAction& y) { return x.time < y.time; });
  return script;
}

std::optional<PlayScript> LoadPlayScript(const std::filesystem::path& file) {
  std::error_code ec;
  const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
  // Checked before reading, so an oversized file is not loaded. When the size cannot be found, the
  // open below reports an unreadable file, and ParsePlayScript still applies the limit to the
  // text.
  if (!ec && bytes > kMaxScriptBytes) {
    vt::Log::Error("script " + file.string() + ": larger than " + std::to_string(kMaxScriptBytes) + " bytes");
    return std::nullopt;
  }
  std::ifstream in(file);
  if (!in) {
    vt::Log::Error("script " + file.string() + ": cannot be read");
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ParsePlayScript(ss.str(), file.string());
}

}  // namespace vantrel
