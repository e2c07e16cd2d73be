// A headless play script: timed pointer, UI, key and screenshot actions read from JSON.
//
// Format: a JSON array (or {"actions": [...]}) of objects, each with a game time "t" in seconds
// and an "action":
//   {"t": 1.0, "action": "press",   "x": 0.5, "y": -2, "space": "world"}   // or "screen" pixels
//   {"t": 1.1, "action": "move",    "x": 1.0, "y": -2}
//   {"t": 1.5, "action": "release"}                  // at the last pointer position (or x/y)
//   {"t": 2.0, "action": "drag", "points": [[0, 0], [1, 2], [3, 2]], "duration": 0.8}
//              // press at the first point, move along the polyline, release at the last
//   {"t": 2.0, "action": "drag", "points": ["#hookA", [0.5, 3.2], "#hookB"]}
//              // "#id": the level's object with that id in its file, where it is when the
//              // drag starts (press, move and release take {"at": "#id"} the same way)
//   {"t": 3.0, "action": "click", "path": "Main/Canvas/WinPopup/Buttons/Next"}
//   {"t": 3.5, "action": "key", "key": "escape"}
//   {"t": 4.0, "action": "screenshot", "file": "win.png"}
//   {"t": 5.0, "action": "wait", "path": "Main/Canvas/WinPopup/Buttons/Next", "timeout": 10}
//              // hold the script until that object is active (at most `timeout` seconds);
//              // every later action, screenshots included, moves back by the time waited;
//              // with "realTime": true the game runs at real speed while it waits, for what an
//              // outside service does on its own clock (a rewarded video counting down)
// "space" defaults to "world". Actions run in time order (stable for equal times).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "platform/core/math.h"

namespace vantrel {

// Bounds of a script: its file's size, bytes, and its number of actions. Times are bounded by
// kMaxRunSeconds.
constexpr size_t kMaxScriptBytes = 16 * 1024 * 1024;
constexpr size_t kMaxScriptActions = 100000;

struct ScriptAction {
  enum class Kind { Press, Move, Release, Drag, Click, Key, Wait, Screenshot };
  Kind kind = Kind::Press;
  double time = 0.0;          // game seconds
  bool screenSpace = false;   // points are screen pixels instead of world units
  bool hasPoint = false;      // press/move/release carry a point
  vt::Vec2 point{};
  std::string pointRef;          // "#id" standing for `point`, resolved when the action plays
  std::vector<vt::Vec2> points;  // drag polyline
  std::vector<std::string> pointRefs;  // one per point: "#id" standing for it, or empty
  double duration = 0.0;         // drag duration, or the longest wait, seconds (> 0)
  std::string path;              // click: UI object path; wait: the object waited for
  std::string key;               // key: key name
  std::string file;              // screenshot: output file
  bool realTime = false;         // wait: frames keep real time while waiting
};

struct PlayScript {
  std::vector<ScriptAction> actions;  // sorted by time
};

// Parses a script; on error logs one line naming the file and the action, returns nullopt.
std::optional<PlayScript> LoadPlayScript(const std::filesystem::path& file);
std::optional<PlayScript> ParsePlayScript(const std::string& text, const std::string& sourceName);

}  // namespace vantrel
