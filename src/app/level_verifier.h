// LevelVerifier: replays every level's own solution and losing attempts (the "solution" and
// "meta.losingAttempts" of its template) in the deterministic headless run, each from a fresh
// install, and reports one line per level. Used by `vantrel verify` and by the test suite.
#pragma once

#include <string>
#include <vector>

#include "app/app_options.h"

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
};

// How one replay ended.
struct AttemptResult {
  enum class Outcome { Won, Lost, Undecided, Broken };
  Outcome outcome = Outcome::Undecided;
  double seconds = 0.0;  // game seconds from the level's start to the outcome (or to giving up)
  std::string problem;   // for Broken: what was wrong with the attempt
};

struct LevelReport {
  int level = 0;
  bool exists = false;
  std::string problem;  // what keeps the level from being replayed at all; empty when it was
  AttemptResult solution;
  std::vector<AttemptResult> losing;
  bool passed() const;
  // "Level_3: solution won in 3.42 s; 2/2 losing attempts lost", with the reasons of a failure.
  std::string Line() const;
};

// Game seconds an attempt may run after its last action before it counts as undecided.
inline constexpr double kVerifyGraceSeconds = 8.0;

LevelReport VerifyLevel(int level, const VerifyOptions& options);
// Verifies the range, prints one line per level on stdout; 0 when every level passed, 1 when
// one failed, 2 when there was nothing to verify.
int RunVerify(const VerifyOptions& options);

}  // namespace vantrel
