// Command-line settings of the vantrel executable.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {

// Longest headless run, game seconds (about 11.6 days at 60 frames a second: 6e7 frames). Flag
// and script times beyond it are refused; it keeps every frame count a plain integer.
constexpr double kMaxRunSeconds = 1e6;

struct AppOptions {
  bool headless = false;
  double seconds = -1.0;     // game seconds to run headless; < 0: 5 s, or the script's end + 1 s
  std::string dataDir;       // empty: the platform's user data folder
  bool log = false;          // echo every debug line to stdout
  uint64_t seed = 1;
  std::string contentDir = VANTREL_CONTENT_DIR;
  int level = 0;             // > 0: start straight into this level
  std::string script;        // play script file (headless)
  std::vector<std::pair<double, std::string>> screenshots;  // game time, PNG file (headless)
  bool dumpState = false;    // print one JSON object of the game's state at exit
  bool profile = false;      // print start-up phases and frame costs at exit (stderr)
  std::vector<std::pair<std::string, std::string>> overrides;  // --set services.KEY=VALUE
  int width = 720;           // headless drawing size, pixels
  int height = 1280;
  // Not a flag: the level tools' throw-away installs keep the saved store in memory (same table,
  // same fresh contents, no disk syncs); the game itself always saves to its data folder.
  bool memoryStore = false;
};

}  // namespace vantrel
