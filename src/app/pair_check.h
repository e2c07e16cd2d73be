// The pair check of `vantrel verify --pairs`: from a fresh install each time, drags the rope
// between every ordered pair of a level's linked points, straight and round each object the
// rope wraps on either side, and fails the level when a pair outside its winning list wins.
#pragma once

#include <string>
#include <vector>

#include "app/replay_game.h"
#include "platform/core/math.h"

namespace vantrel {

// One drag tried on a level.
struct PairRoute {
  std::string from, to;         // the linked points' names
  std::string around;           // the wrapped object's path in the level, empty for straight
  int side = 0;                 // +1: left of the line from `from` to `to`, -1: right, 0: straight
  std::vector<vt::Vec2> points; // world units
  std::string Describe() const;
};

struct PairReport {
  int level = 0;
  std::string problem;  // what kept the level from being checked; empty when it was
  int won = 0, lost = 0, open = 0, broken = 0;
  std::vector<std::string> unintended;  // "HookA-HookC by HookA -> HookC round Peg, left: …"
  double playSeconds = 0.0;
  bool passed() const { return problem.empty() && unintended.empty() && broken == 0; }
  // "Level_4 pairs: 6 attempts, 1 won, 5 lost, 0 still open", then every unintended win.
  std::string Line() const;
};

// The routes for the loaded level of `game` (after ReplayGame::Start).
std::vector<PairRoute> PairRoutes(ReplayGame& game);
PairReport CheckPairs(ReplayGame& game, int level, const std::string& contentDir);

}  // namespace vantrel
