// `vantrel shot`: screenshots of one level in one quick headless run — at the given game times,
// optionally while a play script (or the level's own solution) plays.
#pragma once

#include <string>
#include <vector>

namespace vantrel {

struct ShotOptions {
  int level = 0;
  std::vector<double> at;      // game seconds from the level's load; empty: 1 s
  std::string script;          // play script file; empty: none
  bool solution = false;       // play the level's own solution
  std::string outDir = ".";    // pictures go to OUT/Level_N_T.png
  std::string contentDir = VANTREL_CONTENT_DIR;
  int width = 720;
  int height = 1280;
  bool log = false;
};

// Writes the pictures and prints their paths; 0 on success, 1 when the level does not load,
// 2 for bad options.
int RunShot(const ShotOptions& options);

}  // namespace vantrel
