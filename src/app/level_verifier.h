// LevelVerifier: replays every level's own solution and losing attempts (the "solution" and
// "meta.losingAttempts" of its template) in the deterministic headless run, each from a fresh
// install, and reports one line per level; with `pairs` it also links every ordered pair of the
// level's linked points, straight and round each object the rope wraps, and fails the level
// when a pair outside its winning list wins. Used by `vantrel verify` and the test suite.
#pragma once

#include <string>
#include <vector>

#include "app/replay_game.h"

namespace vantrel {

struct VerifyOptions {
  int first = 1;             // first level to check
  int last = 0;              // last level; 0: every level file that exists from `first` on
  bool rangeGiven = false;   // --levels was given: a missing level in the range is a failure
  std::string contentDir = VANTREL_CONTENT_DIR;
  std::string screenshotDir; // non-empty: write Level_N_start.png and Level_N_win.png there
  int width = 720;
  int height = 1280;
  bool log = false;          // echo the game's debug log
  bool tap = false;          // tap-to-draw on, and each solution replayed as taps (tap_script.h)
  bool pairs = false;        // try every pair of linked points instead of the level's own attempts
  int workers = 0;           // worker processes; 0: one per core
  // Options of the replays themselves, given to every worker's game.
  ReplaySettings Replays() const;
};

struct LevelReport {
  int level = 0;
  bool exists = false;
  std::string problem;  // what keeps the level from being replayed at all; empty when it was
  AttemptResult solution;
  std::vector<AttemptResult> losing;
  double playSeconds = 0.0;
  bool passed() const;
  // "Level_3: solution won in 3.42 s; 2/2 losing attempts lost", with the reasons of a failure.
  std::string Line() const;
};

LevelReport VerifyLevel(ReplayGame& game, int level, const VerifyOptions& options);
// Verifies the range, prints one line per level on stdout and a last line with the game time
// replayed, the wall time and the CPU time; 0 when every level passed, 1 when one failed, 2 when
// there was nothing to verify.
int RunVerify(const VerifyOptions& options);

// The levels of a range that the tools work on: every file from `first` to `last` (or to the
// last level file there is when `last` is 0), missing ones included when the range was given.
std::vector<int> LevelsToCheck(const std::string& contentDir, int first, int last, bool rangeGiven);
std::string LevelFile(const std::string& contentDir, int level);

}  // namespace vantrel
