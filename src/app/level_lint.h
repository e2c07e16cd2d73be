// `vantrel lint`: loads every level without playing it and reports what a designer most often
// gets wrong, one line per fault naming the file and the object: a winning pair naming a
// missing point, a hint or tutorial that does not start where the solution does, a piece
// outside the 9:16 view or under the in-game bar or the hint button, a 3D body no 3D zone can
// catch, overlapping linked points, a level without losing attempts.
#pragma once

#include <string>
#include <vector>

#include "app/replay_game.h"

namespace vantrel {

struct LintOptions {
  int first = 1;
  int last = 0;             // 0: every level file from `first` on
  bool rangeGiven = false;  // a missing level in a given range is a fault
  std::string contentDir = VANTREL_CONTENT_DIR;
  bool log = false;
};

// The faults of one level ("content/levels/Level_3.json: object \"HookA\": …").
std::vector<std::string> LintLevel(ReplayGame& game, int level);
// Lints the range, prints the faults and a last line with the count; 0 when there were none,
// 1 when there were, 2 when there was nothing to lint.
int RunLint(const LintOptions& options);

}  // namespace vantrel
