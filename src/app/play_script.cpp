#include "app/play_script.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace vantrel {

namespace {

using nlohmann::json;

// A point of a drag: [x, y], {"x", "y"}, or "#id", a linked point of the level by its id (its
// position when the action starts); `ref` gets the id's text or stays empty.
bool ReadDragPoint(const json& j, vt::Vec2& out, std::string& ref);

bool ReadPoint(const json& j, vt::Vec2& out) {
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
  }
  if (j.is_object() && j.contains("x") && j.contains("y") && j["x"].is_number() && j["y"].is_number()) {
    out = {j["x"].get<float>(), j["y"].get<float>()};
    return true;
  }
  return false;
}

bool ReadDragPoint(const json& j, vt::Vec2& out, std::string& ref) {
  ref.clear();
  if (j.is_string()) {
    std::string text = j.get<std::string>();
    if (text.size() < 2 || text[0] != '#') return false;
    ref = text;
    out = {};
    return true;
  }
  return ReadPoint(j, out);
}

}  // namespace

std::optional<PlayScript> ParsePlayScript(const std::string& text, const std::string& sourceName) {
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    vt::Log::Error("script " + sourceName + ": not valid JSON");
    return std::nullopt;
  }
  const json* list = &root;
  if (root.is_object() && root.contains("actions")) list = &root["actions"];
  if (!list->is_array()) {
    vt::Log::Error("script " + sourceName + ": expected a list of actions");
    return std::nullopt;
  }
  PlayScript script;
  for (size_t i = 0; i < list->size(); ++i) {
    const json& a = (*list)[i];
    std::string where = "script " + sourceName + ": action " + std::to_string(i);
    if (!a.is_object()) {
      vt::Log::Error(where + ": expected an object");
      return std::nullopt;
    }
    ScriptAction act;
    if (!a.contains("t") || !a["t"].is_number() || a["t"].get<double>() < 0.0) {
      vt::Log::Error(where + ": \"t\" must be a game time in seconds (>= 0)");
      return std::nullopt;
    }
    act.time = a["t"].get<double>();
    std::string kind = a.value("action", "");
    std::string space = a.value("space", "world");
    if (space != "world" && space != "screen") {
      vt::Log::Error(where + ": \"space\" must be \"world\" or \"screen\"");
      return std::nullopt;
    }
    act.screenSpace = space == "screen";
    act.hasPoint = ReadPoint(a, act.point);
    if (!act.hasPoint && a.contains("at")) {
      act.hasPoint = ReadDragPoint(a["at"], act.point, act.pointRef) && !act.pointRef.empty();
      if (!act.hasPoint) {
        vt::Log::Error(where + ": \"at\" must be \"#id\" of a linked point");
        return std::nullopt;
      }
    }
    if (kind == "press" || kind == "move") {
      act.kind = kind == "press" ? ScriptAction::Kind::Press : ScriptAction::Kind::Move;
      if (!act.hasPoint) {
        vt::Log::Error(where + ": " + kind + " needs numbers \"x\" and \"y\" (or \"at\": \"#id\")");
        return std::nullopt;
      }
    } else if (kind == "release") {
      act.kind = ScriptAction::Kind::Release;
    } else if (kind == "drag") {
      act.kind = ScriptAction::Kind::Drag;
      if (!a.contains("points") || !a["points"].is_array() || a["points"].size() < 2) {
        vt::Log::Error(where + ": drag needs \"points\" with at least two [x, y] points");
        return std::nullopt;
      }
      for (const json& p : a["points"]) {
        vt::Vec2 v;
        std::string ref;
        if (!ReadDragPoint(p, v, ref)) {
          vt::Log::Error(where + ": drag point is not [x, y] or \"#id\"");
          return std::nullopt;
        }
        act.points.push_back(v);
        act.pointRefs.push_back(ref);
      }
      act.duration = a.value("duration", 0.5);
      if (!(act.duration > 0.0)) {
        vt::Log::Error(where + ": drag \"duration\" must be > 0");
        return std::nullopt;
      }
    } else if (kind == "click") {
      act.kind = ScriptAction::Kind::Click;
      act.path = a.value("path", "");
      if (act.path.empty()) {
        vt::Log::Error(where + ": click needs the UI object \"path\"");
        return std::nullopt;
      }
    } else if (kind == "key") {
      act.kind = ScriptAction::Kind::Key;
      act.key = a.value("key", "");
      if (act.key.empty()) {
        vt::Log::Error(where + ": key needs a \"key\" name");
        return std::nullopt;
      }
    } else if (kind == "wait") {
      act.kind = ScriptAction::Kind::Wait;
      act.path = a.value("path", "");
      if (act.path.empty()) {
        vt::Log::Error(where + ": wait needs the \"path\" of the object to wait for");
        return std::nullopt;
      }
      if (a.contains("timeout") && !a["timeout"].is_number()) {
        vt::Log::Error(where + ": wait \"timeout\" must be a number of seconds");
        return std::nullopt;
      }
      act.duration = a.value("timeout", 10.0);
      if (!(act.duration > 0.0)) {
        vt::Log::Error(where + ": wait \"timeout\" must be > 0");
        return std::nullopt;
      }
      if (a.contains("realTime") && !a["realTime"].is_boolean()) {
        vt::Log::Error(where + ": wait \"realTime\" must be true or false");
        return std::nullopt;
      }
      act.realTime = a.value("realTime", false);
    } else if (kind == "screenshot") {
      act.kind = ScriptAction::Kind::Screenshot;
      act.file = a.value("file", "");
      if (act.file.empty()) {
        vt::Log::Error(where + ": screenshot needs a \"file\"");
        return std::nullopt;
      }
    } else {
      vt::Log::Error(where + ": unknown action \"" + kind +
                     "\" (press, move, release, drag, click, key, wait, screenshot)");
      return std::nullopt;
    }
    script.actions.push_back(std::move(act));
  }
  std::stable_sort(script.actions.begin(), script.actions.end(),
                   [](const ScriptAction& x, const ScriptAction& y) { return x.time < y.time; });
  return script;
}

std::optional<PlayScript> LoadPlayScript(const std::filesystem::path& file) {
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
